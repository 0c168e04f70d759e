// The Karnaugh map view and window: every group's loop drawn in its colour, open where the group
// wraps around an edge and closed elsewhere; the switch between ones and zeros; the cell under the
// pointer; four maps for six variables; and the PNG and SVG exports.
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "booleval.h"
#include "karnaugh_map_view.h"
#include "karnaugh_map_window.h"
#include "kmap.h"
#include "report.h"

namespace {

std::shared_ptr<const TKarnaughMap> Map(const char* utf8) {
  TBooleanEvaluator evaluator;
  std::string text = utf8;
  for (std::size_t at; (at = text.find("\xC2\xAC")) != std::string::npos;) text.replace(at, 2, "\xAC");
  const std::optional<TCompiledExpression> compiled = evaluator.Compile(text);
  if (!compiled) return nullptr;
  return std::make_shared<const TKarnaughMap>(MakeKarnaughMap(*compiled, {}, DisplayNames(text, *compiled)));
}

QImage Drawn(const TKarnaughMapView& view) {
  QImage image(view.sizeHint(), QImage::Format_RGB32);
  QPainter painter(&image);
  view.Paint(painter);
  return image;
}

// Whether a pixel within two of point has about colour.
bool ColourNear(const QImage& image, QPointF point, const QColor& colour) {
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      const QPoint at(static_cast<int>(point.x()) + dx, static_cast<int>(point.y()) + dy);
      if (!image.rect().contains(at)) continue;
      const QColor seen = image.pixelColor(at);
      if (std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
              std::abs(seen.blue() - colour.blue()) <
          60)
        return true;
    }
  }
  return false;
}

// Each piece's loop: its closed sides drawn in the group's colour, its open sides not drawn where
// the map ends.
void CheckLoops(const TKarnaughMapView& view) {
  const QImage image = Drawn(view);
  const std::vector<TKarnaughGroup>& groups = view.Map()->Groups(view.ProductOfSums());
  QVERIFY(!groups.empty());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const QColor colour = TKarnaughMapView::GroupColor(g);
    for (std::size_t p = 0; p < groups[g].Pieces.size(); ++p) {
      const TKarnaughPiece& piece = groups[g].Pieces[p];
      const QRectF loop = view.LoopRect(g, p);
      const QRectF first = view.CellRect(piece.Map, piece.Row, piece.Column);
      const QRectF last =
          view.CellRect(piece.Map, piece.Row + piece.Rows - 1, piece.Column + piece.Columns - 1);
      const QRectF cells = first.united(last);
      const double midX = cells.center().x();
      const double midY = cells.center().y();
      const QString where = QStringLiteral("group %1 piece %2").arg(g).arg(p);
      // A closed side lies inside the piece's cells; an open one would lie at the cells' edge.
      const double insideLeft = first.left() + (loop.left() > cells.left() ? loop.left() - cells.left() : 6);
      const double insideRight =
          last.right() - (loop.right() < cells.right() ? cells.right() - loop.right() : 6);
      const double insideTop = first.top() + (loop.top() > cells.top() ? loop.top() - cells.top() : 6);
      const double insideBottom =
          last.bottom() - (loop.bottom() < cells.bottom() ? cells.bottom() - loop.bottom() : 6);
      QVERIFY2(ColourNear(image, {insideLeft, midY}, colour) != piece.OpenLeft, qPrintable(where + " left"));
      QVERIFY2(ColourNear(image, {insideRight, midY}, colour) != piece.OpenRight,
               qPrintable(where + " right"));
      QVERIFY2(ColourNear(image, {midX, insideTop}, colour) != piece.OpenTop, qPrintable(where + " top"));
      QVERIFY2(ColourNear(image, {midX, insideBottom}, colour) != piece.OpenBottom,
               qPrintable(where + " bottom"));
    }
  }
}

}  // namespace

class tst_KarnaughMap : public QObject {
  Q_OBJECT

 private slots:
  void loopsAreDrawnOpenWhereTheyWrap_data();
  void loopsAreDrawnOpenWhereTheyWrap();
  void hoverAndClickShowTheCell();
  void sixVariablesShowFourMaps();
  void windowSwitchesFormsAndExports();
};

void tst_KarnaughMap::loopsAreDrawnOpenWhereTheyWrap_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<bool>("productOfSums");
  // ¬b & ¬d: the four corners, open towards both edges; b & d in the middle, closed.
  QTest::newRow("corners") << QStringLiteral("a & b & c & d ^ ¬b & ¬d") << false;
  QTest::newRow("zeros, wrapping rows") << QStringLiteral("a & b & c & d ^ ¬b & ¬d") << true;
  QTest::newRow("three variables") << QStringLiteral("a & ¬c ^ ¬a & b") << false;
  QTest::newRow("five variables") << QStringLiteral("a & b & ¬e ^ ¬c & d & e") << false;
}

void tst_KarnaughMap::loopsAreDrawnOpenWhereTheyWrap() {
  QFETCH(QString, expression);
  QFETCH(bool, productOfSums);
  TKarnaughMapView view;
  view.SetMap(Map(expression.toUtf8().constData()));
  view.SetProductOfSums(productOfSums);
  QVERIFY(view.Map());
  bool wraps = false;
  for (const TKarnaughGroup& group : view.Map()->Groups(productOfSums)) {
    for (const TKarnaughPiece& piece : group.Pieces)
      wraps = wraps || piece.OpenLeft || piece.OpenRight || piece.OpenTop || piece.OpenBottom;
  }
  if (QTest::currentDataTag() == QLatin1String("corners")) QVERIFY(wraps);
  CheckLoops(view);
}

void tst_KarnaughMap::hoverAndClickShowTheCell() {
  TKarnaughMapView view;
  view.SetMap(Map("a & b & c & d ^ ¬b & ¬d"));
  view.resize(view.sizeHint());
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QSignalSpy hovered(&view, &TKarnaughMapView::CellHovered);
  // Row 11 (a b), column 11 (c d): the cell of a & b & c & d, covered by its product alone.
  const QPoint cell = view.CellRect(0, 2, 2).center().toPoint();
  QTest::mouseMove(&view, cell);
  QTRY_VERIFY(!hovered.isEmpty());
  const QString expected = QStringLiteral("Row 15: a=TRUE b=TRUE c=TRUE d=TRUE, True (%1)");
  const std::vector<TKarnaughGroup>& groups = view.Map()->Products;
  const QChar letter = groups[0].Text == "a & b & c & d" ? QLatin1Char('a') : QLatin1Char('b');
  QCOMPARE(hovered.last().at(0).toString(), expected.arg(letter));
  QCOMPARE(view.HoveredRow(), std::optional<std::uint64_t>(15));
  // The top-left corner, row 0, is in the wrapping group; a zero is in none.
  QCOMPARE(view.CellText(0), QStringLiteral("Row 0: a=FALSE b=FALSE c=FALSE d=FALSE, True (%1)")
                                 .arg(letter == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a')));
  QCOMPARE(view.CellText(1), QStringLiteral("Row 1: a=FALSE b=FALSE c=FALSE d=TRUE, False"));
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.CellRect(0, 0, 1).center().toPoint());
  QCOMPARE(view.SelectedRow(), std::optional<std::uint64_t>(1));
  QCOMPARE(hovered.last().at(0).toString(), view.CellText(1));
  // Outside every grid: no cell.
  QCOMPARE(view.RowAt(QPointF(1, 1)), std::nullopt);
}

void tst_KarnaughMap::sixVariablesShowFourMaps() {
  TKarnaughMapView view;
  view.SetMap(Map("a & b & c & d & e & f ^ ¬b & ¬d & ¬f ^ a & ¬c & ¬e ^ ¬a & c & ¬d & f"));
  const TKarnaughMap& map = *view.Map();
  QCOMPARE(map.Maps.size(), std::size_t(4));
  // Two rows of two, apart; each cell where its map's grid places it.
  const QRectF topLeft = view.CellRect(0, 0, 0);
  QVERIFY(view.CellRect(1, 0, 0).left() > view.CellRect(0, 0, 3).right());
  QVERIFY(view.CellRect(2, 0, 0).top() > view.CellRect(0, 3, 0).bottom());
  QCOMPARE(view.RowAt(topLeft.center()), std::optional<std::uint64_t>(map.CellRow(0, 0, 0)));
  QCOMPARE(view.RowAt(view.CellRect(2, 3, 1).center()), std::optional<std::uint64_t>(map.CellRow(2, 3, 1)));
  CheckLoops(view);
  view.SetProductOfSums(true);
  CheckLoops(view);
}

void tst_KarnaughMap::windowSwitchesFormsAndExports() {
  TKarnaughMapWindow window(nullptr, QStringLiteral(u"a & b & c & d ^ \u00ACb & \u00ACd"),
                            Map("a & b & c & d ^ ¬b & ¬d"));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* product = window.findChild<QRadioButton*>(QStringLiteral("ProductOfSums"));
  QVERIFY(product);
  QVERIFY(!window.View()->ProductOfSums());
  product->click();
  QVERIFY(window.View()->ProductOfSums());
  window.ShowProductOfSums(false);
  QVERIFY(!product->isChecked());

  const QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("map.png"));
  const QString svg = dir.filePath(QStringLiteral("map.svg"));
  QVERIFY(window.ExportPng(png, true));
  QVERIFY(window.ExportSvg(svg, true));
  const QImage image(png);
  QCOMPARE(image.size(), window.View()->sizeHint());
  QCOMPARE(image, Drawn(*window.View()).convertToFormat(image.format()));
  QSvgRenderer renderer(svg);
  QVERIFY(renderer.isValid());
  QCOMPARE(renderer.viewBox().size(), window.View()->sizeHint());
  // A file that cannot be written fails, quietly when asked.
  QVERIFY(!window.ExportPng(dir.filePath(QStringLiteral("missing/map.png")), true));
}

QTEST_MAIN(tst_KarnaughMap)
#include "karnaugh_map_test.moc"
