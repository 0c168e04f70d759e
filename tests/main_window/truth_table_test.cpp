// The truth-table window: its rows and filters, the CSV file it exports, the cells it copies, and
// an export cancelled half-way.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>  // setrlimit (POSIX)

#include "analysis_commands.h"
#include "ansi_text.h"
#include "background_job.h"
#include "dialog_catcher.h"
#include "form1.h"
#include "truth_table_model.h"
#include "truth_table_view.h"
#include "truth_table_window.h"

namespace {

// Columns C, B, A: in order of first occurrence, not of the alphabet.
const QString kThreeVariables = QStringLiteral(u"c & (b ^ \u00ACa)");

// Every row of kThreeVariables: C, B, A, then the value.
const QStringList kThreeVariableRows = {
    QStringLiteral("FALSE FALSE FALSE FALSE"), QStringLiteral("FALSE FALSE TRUE FALSE"),
    QStringLiteral("FALSE TRUE FALSE FALSE"),  QStringLiteral("FALSE TRUE TRUE FALSE"),
    QStringLiteral("TRUE FALSE FALSE TRUE"),   QStringLiteral("TRUE FALSE TRUE FALSE"),
    QStringLiteral("TRUE TRUE FALSE TRUE"),    QStringLiteral("TRUE TRUE TRUE TRUE"),
};

// The shown rows of model, each as its cells separated by blanks, after its number in the table.
QStringList ShownRows(const TTruthTableModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
      cells << model.data(model.index(row, column)).toString();
    }
    rows << model.headerData(row, Qt::Vertical).toString() + QLatin1Char(':') + cells.join(QLatin1Char(' '));
  }
  return rows;
}

// The rows of kThreeVariableRows at the given numbers, as ShownRows gives them.
QStringList RowsNumbered(std::initializer_list<int> numbers) {
  QStringList rows;
  for (const int number : numbers)
    rows << QString::number(number) + QLatin1Char(':') + kThreeVariableRows[number];
  return rows;
}

// The 24 variables A to X joined by AND: True in the last of 2^24 rows only.
QString TwentyFourVariables() {
  QStringList names;
  for (char name = 'a'; name <= 'x'; ++name) names << QString(QLatin1Char(name));
  return names.join(QStringLiteral(" & "));
}

// The 16 variables A to P joined by AND: a CSV file of megabytes.
QString SixteenVariables() {
  QStringList names;
  for (char name = 'a'; name <= 'p'; ++name) names << QString(QLatin1Char(name));
  return names.join(QStringLiteral(" & "));
}

// While it lives, this process writes no file past bytes: a write that would fails with EFBIG, as
// one to a full disk fails with ENOSPC, and needs no privileges to arrange.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &fOld);
    fOldSignal = std::signal(SIGXFSZ, SIG_IGN);  // else the signal ends the process
    rlimit limit = fOld;
    limit.rlim_cur = bytes;
    fSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &fOld);
    std::signal(SIGXFSZ, fOldSignal);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  bool Set() const { return fSet; }

 private:
  rlimit fOld{};
  void (*fOldSignal)(int) = SIG_DFL;
  bool fSet = false;
};

// Answers the export's file dialog with fileName.
TDialogCatcher::TAnswer SaveAs(const QString& fileName) {
  return [fileName](QDialog* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) {
      dialog->reject();
      return;
    }
    files->selectFile(fileName);
    dialog->accept();
  };
}

}  // namespace

class tst_TruthTable : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensBesideTheMainWindow();
  void rowsAndFilters_data();
  void rowsAndFilters();
  void filtersFindEveryRowOfTheirValue_data();
  void filtersFindEveryRowOfTheirValue();
  void exportsCsv();
  void copiesSelectedCellsAsTabSeparatedText();
  void cancelledExportLeavesNoFile();
  void failedExportSaysWhy_data();
  void failedExportSaysWhy();
  void escapeAndCtrlWClose();
  void longExpressionAndLargeCounts();
  void resultColumnStaysInSight_data();
  void resultColumnStaysInSight();

 private:
  // Types expression into the main window's field and opens its table by the shortcut.
  TTruthTableWindow* Open(const QString& expression);
  QLineEdit* Field() const { return fForm->findChild<QLineEdit*>(QStringLiteral("ed_Bstring")); }
  QStringList LogLines() const {
    const QString text = fForm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }

  std::unique_ptr<TForm1> fForm;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_TruthTable::init() {
  fDialogs = std::make_unique<TDialogCatcher>();
  fForm = std::make_unique<TForm1>();
  ShowActive(*fForm);
}

void tst_TruthTable::cleanup() {
  fForm.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

TTruthTableWindow* tst_TruthTable::Open(const QString& expression) {
  Field()->setFocus();
  Field()->setText(expression);
  QTest::keyClick(Field(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  auto* window = fForm->findChild<TTruthTableWindow*>();
  if (window && !QTest::qWaitForWindowExposed(window)) return nullptr;
  return window;
}

// A window of its own that leaves the main window usable, and the log alone.
void tst_TruthTable::opensBesideTheMainWindow() {
  TTruthTableWindow* window = Open(kThreeVariables);
  QVERIFY(window);
  QVERIFY(window->isWindow());
  QVERIFY(window->isVisible());
  QVERIFY(!window->isModal());
  QVERIFY(window->windowTitle().endsWith(kThreeVariables));
  QCOMPARE(LogLines(), QStringList({QStringLiteral("Truth table of :\"") + kThreeVariables + QLatin1Char('"'),
                                    QStringLiteral("Shown in its own window: 8 rows, 3 variables")}));

  Field()->setText(QStringLiteral("true"));
  QTest::keyClick(Field(), Qt::Key_Return);
  QCOMPARE(LogLines().last(), QStringLiteral("Return value: True"));
  QVERIFY(window->isVisible());
}

void tst_TruthTable::rowsAndFilters_data() {
  QTest::addColumn<int>("filter");  // the index in the combo box
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QString>("count");
  QTest::newRow("all rows") << 0 << RowsNumbered({0, 1, 2, 3, 4, 5, 6, 7}) << "8 rows";
  QTest::newRow("True rows") << 1 << RowsNumbered({4, 6, 7}) << "3 of 8 rows";
  QTest::newRow("False rows") << 2 << RowsNumbered({0, 1, 2, 3, 5}) << "5 of 8 rows";
}

void tst_TruthTable::rowsAndFilters() {
  QFETCH(int, filter);
  QFETCH(QStringList, rows);
  QFETCH(QString, count);

  TTruthTableWindow* window = Open(kThreeVariables);
  QVERIFY(window);
  const TTruthTableModel& model = *window->Model();
  QStringList headers;
  for (int column = 0; column < model.columnCount(); ++column) {
    headers << model.headerData(column, Qt::Horizontal).toString();
  }
  QCOMPARE(headers, QStringList({"c", "b", "a", "Result"}));

  auto* filters = window->findChild<QComboBox*>(QStringLiteral("Filter"));
  filters->setCurrentIndex(filter);
  QTRY_VERIFY(!window->Busy());
  QCOMPARE(ShownRows(model), rows);
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("RowCount"))->text(), count);

  // Back to every row, with no second reading.
  filters->setCurrentIndex(0);
  QVERIFY(!window->Busy());
  QCOMPARE(model.rowCount(), 8);
}

void tst_TruthTable::filtersFindEveryRowOfTheirValue_data() {
  QTest::addColumn<QString>("expression");
  QTest::newRow("1 row") << "true";
  QTest::newRow("no True row") << QStringLiteral(u"a & \u00ACa");
  QTest::newRow("2 words of rows") << QStringLiteral(u"a ^ b & c ^ \u00ACd & e ^ f & \u00ACg");
  QTest::newRow("256 rows, few True") << "a & b & c & (d ^ e ^ f) & g ^ h & a & b & c & d & e";
  QTest::newRow("1024 rows, most True") << QStringLiteral(u"a ^ b ^ c ^ d ^ \u00ACe ^ f & g & h & i & j");
  QTest::newRow("2^17 rows, read in two parts")
      << QStringLiteral(u"a & b ^ c & \u00ACd ^ e & f & g ^ h ^ \u00ACi & j ^ k & l & m & n ^ o & (p ^ q)");
}

// Row by row against the evaluator's own compiled form: the True rows and the False rows together
// are every row once, in table order, each of its value.
void tst_TruthTable::filtersFindEveryRowOfTheirValue() {
  QFETCH(QString, expression);

  TBooleanEvaluator evaluator;
  const std::optional<TCompiledExpression> compiled = evaluator.Compile(EncodeWindows1252(expression));
  QVERIFY(compiled);
  const auto table = std::make_shared<const TTruthTableRows>(*compiled);
  const std::optional<TRowValues> read = TRowValues::Read(*table);
  QVERIFY(read);
  const auto values = std::make_shared<const TRowValues>(*read);
  const std::size_t variables = compiled->Variables().size();
  const auto value = [&](std::uint64_t row) {
    std::vector<bool> assignment(variables);
    for (std::size_t i = 0; i < variables; ++i) assignment[i] = (row >> (variables - 1 - i)) & 1;
    return compiled->Evaluate(assignment);
  };

  std::vector<int> seen(table->RowCount(), 0);
  for (const TRowFilter filter : {TRowFilter::TRUE_ROWS, TRowFilter::FALSE_ROWS}) {
    const TShownRows shown(table, filter, values);
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < shown.Count(); ++i) {
      const std::uint64_t row = shown.TableRow(i);
      QVERIFY(row < table->RowCount());
      QVERIFY(i == 0 || row > previous);
      QCOMPARE(value(row), filter == TRowFilter::TRUE_ROWS);
      ++seen[row];
      previous = row;
    }
  }
  QVERIFY(std::all_of(seen.begin(), seen.end(), [](int times) { return times == 1; }));
}

void tst_TruthTable::exportsCsv() {
  QTemporaryDir directory;
  QVERIFY(directory.isValid());
  const QString fileName = directory.filePath(QStringLiteral("table.csv"));
  TTruthTableWindow* window = Open(kThreeVariables);
  QVERIFY(window);
  // Filtered, the export asks whether to write the rows shown or the whole table.
  window->findChild<QComboBox*>(QStringLiteral("Filter"))->setCurrentIndex(1);
  QTRY_VERIFY(!window->Busy());

  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("&All rows")));
  fDialogs->Then(SaveAs(fileName));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ExportCsv")), Qt::LeftButton);
  QTRY_VERIFY(!window->Busy());
  QCOMPARE(fDialogs->Shown()[0].text, QStringLiteral("Export the 3 rows shown, or all 8 rows of the table?"));

  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Status"))->text(),
           QStringLiteral("Exported all 8 rows to table.csv"));
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QString text = QString::fromLatin1(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList expected = {QStringLiteral("c,b,a,Result")};
  for (const QString& row : kThreeVariableRows)
    expected << row.toUpper().replace(QLatin1Char(' '), QLatin1Char(','));
  QCOMPARE(text, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

  // The rows shown alone, under the same header.
  window->ExportCsv(directory.filePath(QStringLiteral("shown.csv")), true);
  QTRY_VERIFY(!window->Busy());
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Status"))->text(),
           QStringLiteral("Exported 3 rows to shown.csv"));
  QFile shown(directory.filePath(QStringLiteral("shown.csv")));
  QVERIFY(shown.open(QIODevice::ReadOnly));
  QStringList expectedShown = {expected[0]};
  for (const QString& line : expected.mid(1)) {
    if (line.endsWith(QStringLiteral(",TRUE"))) expectedShown << line;
  }
  QCOMPARE(QString::fromLatin1(shown.readAll()), expectedShown.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList({"shown.csv", "table.csv"}));
}

// Escape and Ctrl+W close the window; the main window stays.
void tst_TruthTable::escapeAndCtrlWClose() {
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))}) {
    fForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fForm.get()));
    QPointer<TTruthTableWindow> window = Open(kThreeVariables);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keySequence(window->View(), keys);
    QTRY_VERIFY(window.isNull());
    QVERIFY(fForm->isVisible());
  }
}

// A long expression is cut in the title and above the table, and whole in their tooltips; the
// counts group their digits.
void tst_TruthTable::longExpressionAndLargeCounts() {
  QStringList names;
  for (int i = 0; i < 20; ++i)
    names << QStringLiteral("longVariableName") + QLatin1Char(static_cast<char>('a' + i));
  const QString expression = names.join(QStringLiteral(" ^ "));
  TTruthTableWindow* window = Open(expression);
  QVERIFY(window);
  const QString title = window->windowTitle();
  QVERIFY(title.startsWith(QStringLiteral("Truth Table: longVariableNamea ^ ")));
  QVERIFY(title.endsWith(QChar(0x2026)));
  QVERIFY(title.size() < expression.size());
  auto* label = window->findChild<QLabel*>(QStringLiteral("Expression"));
  QVERIFY(label->text().endsWith(QChar(0x2026)));
  QCOMPARE(label->toolTip(), expression);
  QCOMPARE(window->toolTip(), expression);
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("RowCount"))->text(), QStringLiteral("1,048,576 rows"));
  window->close();
}

void tst_TruthTable::copiesSelectedCellsAsTabSeparatedText() {
  TTruthTableWindow* window = Open(kThreeVariables);
  QVERIFY(window);
  window->findChild<QComboBox*>(QStringLiteral("Filter"))->setCurrentIndex(1);  // rows 4, 6, 7
  QTRY_VERIFY(!window->Busy());
  TTruthTableView* view = window->View();
  view->setFocus();

  // From B in the first True row, two rows down and to the last column.
  view->SetCurrentCell(0, 1);
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(view->Selection(), QRect(1, 0, 3, 2));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  QTRY_COMPARE(QGuiApplication::clipboard()->text(),
               QStringLiteral("b\ta\tResult\nFALSE\tFALSE\tTRUE\nTRUE\tFALSE\tTRUE\n"));

  // Select All takes the whole of what is shown.
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  QTRY_COMPARE(QGuiApplication::clipboard()->text(),
               QStringLiteral("c\tb\ta\tResult\nTRUE\tFALSE\tFALSE\tTRUE\nTRUE\tTRUE\tFALSE\tTRUE\n"
                              "TRUE\tTRUE\tTRUE\tTRUE\n"));
}

// Cancel in the progress dialog stops an export of 2^24 rows: no file, no temporary file, and the
// windows go on working.
void tst_TruthTable::cancelledExportLeavesNoFile() {
  QTemporaryDir directory;
  QVERIFY(directory.isValid());
  const QString fileName = directory.filePath(QStringLiteral("big.csv"));
  TTruthTableWindow* window = Open(TwentyFourVariables());
  QVERIFY(window);
  QCOMPARE(window->Model()->rowCount(), 1 << 24);

  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("&Yes")));
  fDialogs->Then(SaveAs(fileName));
  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("Cancel")));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ExportCsv")), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!window->Busy(), 30000);

  // Gigabytes: the size is said first.
  QCOMPARE(fDialogs->Shown().size(), std::size_t(3));
  QCOMPARE(fDialogs->Shown()[0].text,
           QStringLiteral("The file of 16,777,216 rows will take about 2,315 MB. Write it?"));
  QCOMPARE(fDialogs->Shown()[2].className, QStringLiteral("QProgressDialog"));
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Status"))->text(), QStringLiteral("Export cancelled"));
  QVERIFY(!QFile::exists(fileName));
  QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

  QVERIFY(window->findChild<QPushButton*>(QStringLiteral("ExportCsv"))->isEnabled());
  QVERIFY(window->findChild<QComboBox*>(QStringLiteral("Filter"))->isEnabled());
  const TTruthTableModel& model = *window->Model();
  QCOMPARE(model.data(model.index((1 << 24) - 1, 24)).toString(), QStringLiteral("TRUE"));
  QCOMPARE(model.data(model.index((1 << 24) - 2, 24)).toString(), QStringLiteral("FALSE"));
  Field()->setText(QStringLiteral("false"));
  QTest::keyClick(Field(), Qt::Key_Return);
  QCOMPARE(LogLines().last(), QStringLiteral("Return value: False"));
}

void tst_TruthTable::failedExportSaysWhy_data() {
  QTest::addColumn<QString>("expression");
  // Qt holds the small file in its buffer until the commit; the large one fails part-way.
  QTest::newRow("at the commit") << kThreeVariables;
  QTest::newRow("part-way") << SixteenVariables();
}

// A write that fails, as on a full disk, keeps the old file, leaves nothing behind, and the message
// gives the system's reason.
void tst_TruthTable::failedExportSaysWhy() {
  QFETCH(QString, expression);
  QTemporaryDir directory;
  QVERIFY(directory.isValid());
  const QString fileName = directory.filePath(QStringLiteral("table.csv"));
  {
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write("old\n"), qint64(4));
  }
  TTruthTableWindow* window = Open(expression);
  QVERIFY(window);

  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  {
    const TFileSizeLimit limit(64);
    QVERIFY(limit.Set());
    window->ExportCsv(fileName);
    QTRY_VERIFY_WITH_TIMEOUT(!window->Busy(), 30000);
  }

  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QCOMPARE(fDialogs->Shown()[0].className, QStringLiteral("QMessageBox"));
  QCOMPARE(fDialogs->Shown()[0].text, QStringLiteral("Cannot write ") + fileName + QStringLiteral(": ") +
                                          QString::fromLocal8Bit(std::strerror(EFBIG)));
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Status"))->text(), QStringLiteral("Export failed"));
  QFile old(fileName);
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), QByteArray("old\n"));
  QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"table.csv"}));
  window->close();
}

void tst_TruthTable::resultColumnStaysInSight_data() {
  QTest::addColumn<int>("variables");
  QTest::addColumn<bool>("allFit");  // in the width the window opens at
  QTest::newRow("8 variables") << 8 << true;
  QTest::newRow("24 variables") << 24 << false;
}

// The value's column is whole in sight wherever the others are scrolled, and a click on it finds it.
void tst_TruthTable::resultColumnStaysInSight() {
  QFETCH(int, variables);
  QFETCH(bool, allFit);
  QStringList names;
  for (int i = 0; i < variables; ++i)
    names << QStringLiteral("var") + QLatin1Char(static_cast<char>('a' + i));
  TTruthTableWindow* window = Open(names.join(QStringLiteral(" ^ ")));
  QVERIFY(window);
  TTruthTableView* view = window->View();
  QScrollBar* sideways = view->horizontalScrollBar();
  QCOMPARE(sideways->maximum() == 0, allFit);
  for (int at : {sideways->minimum(), sideways->maximum() / 2, sideways->maximum()}) {
    sideways->setValue(at);
    const QRect result = view->HeaderRect(variables);
    QVERIFY(view->viewport()->rect().contains(result));
    QVERIFY(result.width() >= view->fontMetrics().horizontalAdvance(QStringLiteral("Result")));
    // Scrolled to the end, the column before it ends where it begins.
    if (at == sideways->maximum()) QCOMPARE(view->HeaderRect(variables - 1).right() + 1, result.x());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, result.center());
    QCOMPARE(view->Selection().x(), variables);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(result.x() - 2, result.center().y()));
    QVERIFY(view->Selection().x() < variables);
  }
  window->close();
}

QTEST_MAIN(tst_TruthTable)
#include "truth_table_test.moc"
