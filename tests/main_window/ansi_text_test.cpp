// The window's text conversion: Qt's strings through the shared Windows-1252 codec.
#include <QTest>

#include "ansi_text.h"
#include "booleval.h"
#include "windows1252.h"

// QtTest runs the private slots as tests, but a slot whose name ends in _data fills the table for
// its namesake, which then runs once per row. QFETCH finds a value by column name, so names and
// types must agree between the two.
class tst_AnsiText : public QObject {
  Q_OBJECT

 private slots:
  void encode_data();
  void encode();
  void standInIsRejectedWhereItStands();
  void everyByteSurvivesTheRoundTrip();
  void shown_data();
  void shown();
};

void tst_AnsiText::encode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("ASCII") << QStringLiteral("a & (B)") << QByteArray("a & (B)");
  // The expected bytes are split into two literals because a hex escape takes in every hex digit
  // that follows: "\xACa" would be read as one oversized escape. The rows ending in "a" or "b"
  // below are split for the same reason.
  QTest::newRow("NOT sign") << QStringLiteral(u"\u00ACa")
                            << QByteArray(
                                   "\xAC"
                                   "a");
  QTest::newRow("euro sign, 0x80") << QStringLiteral(u"\u20AC") << QByteArray("\x80");
  QTest::newRow("Latin-1 letters") << QStringLiteral(u"\u00E9\u00FF") << QByteArray("\xE9\xFF");
  QTest::newRow("control characters stay") << QStringLiteral(u"\u0009x\u0001") << QByteArray("\tx\x01");
  QTest::newRow("CJK: one byte") << QStringLiteral(u"a\u4E2Db")
                                 << QByteArray(
                                        "a\x81"
                                        "b");
  QTest::newRow("emoji: one byte for the pair") << QStringLiteral(u"a\U0001F600b")
                                                << QByteArray(
                                                       "a\x81"
                                                       "b");
  QTest::newRow("two emoji") << QStringLiteral(u"\U0001F600\U0001F601") << QByteArray("\x81\x81");
  // The letter after the unpaired half must survive: two units in, two bytes out.
  QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + QLatin1Char('a')
                                       << QByteArray(
                                              "\x81"
                                              "a");
  QTest::newRow("lone low surrogate") << QLatin1Char('a') + QString(QChar(0xDE00)) << QByteArray("a\x81");
}

void tst_AnsiText::encode() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  const std::string encoded = EncodeWindows1252(text);
  QCOMPARE(QByteArray::fromStdString(encoded), bytes);
}

// The stand-in for a character with no Windows-1252 form is not trimmed away as whitespace, and
// the tokenizer rejects it at its own position.
void tst_AnsiText::standInIsRejectedWhereItStands() {
  TBooleanEvaluator evaluator;
  bool result = false;
  QVERIFY(evaluator.Evaluate(std::string("TRUE") + kUnmappableByte, result));
  QCOMPARE(evaluator.ErrorPos(), 5);
  QCOMPARE(QString::fromStdString(evaluator.ErrorMessage()), QStringLiteral("Syntax error at 5"));
}

// Every character of the code page comes back as its byte; the five bytes that Windows-1252
// leaves undefined show as U+FFFD, which comes back as the stand-in.
void tst_AnsiText::everyByteSurvivesTheRoundTrip() {
  for (int code = 0; code < 256; ++code) {
    // The count-and-character constructor keeps code 0 as a one-byte string, where a C string
    // would come out empty.
    const std::string byte(1, static_cast<char>(code));
    const QString decoded = DecodeWindows1252(byte);
    QCOMPARE(decoded.size(), 1);
    const bool undefined = code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    if (undefined) {
      QCOMPARE(decoded, QString(QChar::ReplacementCharacter));
      // The way back is lossy for these five: 0x8D decodes to U+FFFD and returns as
      // kUnmappableByte, not as 0x8D.
      QCOMPARE(EncodeWindows1252(decoded), std::string(1, kUnmappableByte));
    } else {
      QCOMPARE(QByteArray::fromStdString(EncodeWindows1252(decoded)), QByteArray::fromStdString(byte));
    }
  }
  // A wrong but reversible table would pass the loop, so a few code points are pinned here, two of
  // them from the range where Windows-1252 differs from Latin-1.
  QCOMPARE(DecodeWindows1252("\xAC"), QStringLiteral(u"\u00AC"));
  QCOMPARE(DecodeWindows1252("\x80\x9F"), QStringLiteral(u"\u20AC\u0178"));
}

void tst_AnsiText::shown_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  // U+00A0, U+202F and U+2065 lie just outside the replaced ranges, next to U+009F, U+202E and
  // U+2066, and catch a bound that is off by one.
  QTest::newRow("nothing to stand in for") << QStringLiteral(u"\u00ACa & b \u20AC\u00A0\u202F\u2065")
                                           << QStringLiteral(u"\u00ACa & b \u20AC\u00A0\u202F\u2065");
  // QStringLiteral takes its length from the array, so the leading U+0000 is kept. The expected
  // picture is the code plus 0x2400: 0x1F gives U+241F.
  QTest::newRow("first and last C0 control")
      << QStringLiteral(u"\u0000\u001F") << QStringLiteral(u"\u2400\u241F");
  QTest::newRow("first and last C1 control")
      << QStringLiteral(u"\u0080\u009F") << QStringLiteral(u"\uFFFD\uFFFD");
  QTest::newRow("bidirectional controls")
      << QStringLiteral(u"\u202A\u2069") << QStringLiteral("<U+202A><U+2069>");
  QTest::newRow("surrogate pair") << QStringLiteral(u"a\U0001F600") << QStringLiteral(u"a\U0001F600");
  QTest::newRow("lone surrogates") << QString(QChar(0xD83D)) + QLatin1Char('a') + QChar(0xDE00)
                                   << QStringLiteral(u"\uFFFDa\uFFFD");
  QTest::newRow("U+FFFD itself") << QStringLiteral(u"\uFFFD\t") << QStringLiteral(u"\uFFFD\u2409");
}

// Typed text as the analysis commands write it into the log.
void tst_AnsiText::shown() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QCOMPARE(Shown(text), shown);
}

// The guiless main creates a QCoreApplication, so these tests need no display but cannot create
// widgets.
QTEST_GUILESS_MAIN(tst_AnsiText)
#include "ansi_text_test.moc"
