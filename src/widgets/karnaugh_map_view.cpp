/*
 * Lays out and draws one or more Karnaugh maps with their groups' loops and a legend, and turns
 * mouse positions back into table rows. SetMap and SetProductOfSums run UpdateGeometry, which
 * fixes the cell size, the spacing and fSize. GridRect, CellRect and LoopRect derive rectangles
 * from these numbers, and Paint and RowAt both rely on them, so what is drawn and what is hit
 * agree. The measures in UpdateGeometry and the steps in Paint mirror each other and have to
 * change together. Hover and selection are kept as row numbers and reach listeners as text through
 * CellHovered.
 */
#include "karnaugh_map_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <iterator>

#include "ansi_text.h"
#include "report.h"

namespace {

QChar GroupLetter(std::size_t i) { return QLatin1Char(KarnaughGroupLetter(i)); }

QString Joined(const TKarnaughMap& map, const TKarnaughAxis& axis) {
  return DecodeWindows1252(KarnaughAxisNames(map, axis));
}

QString MapLabel(const TKarnaughMap& map, std::size_t m) {
  return DecodeWindows1252(KarnaughMapLabel(map, m));
}

// How far the loop of the i-th group keeps inside its cells: loops of neighbouring groups that
// share cells stay apart.
double Inset(std::size_t group, double cell) { return cell * (0.08 + 0.06 * static_cast<double>(group % 4)); }

const QColor kInk(0x20, 0x20, 0x20);
const QColor kFaint(0xA0, 0xA0, 0xA0);
const QColor kGridLine(0x80, 0x80, 0x80);

}  // namespace

TKarnaughMapView::TKarnaughMapView(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events come only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  // Qt then leaves the background alone, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TKarnaughMapView::GroupColor(std::size_t group) {
  // Eight colours that stay apart on white and from each other; past them, hues a golden angle
  // apart, darker on every other group.
  static const QColor kColours[] = {
      QColor(0x1F, 0x6F, 0xD0), QColor(0xD0, 0x30, 0x30), QColor(0x20, 0xA0, 0x40), QColor(0xE0, 0x80, 0x00),
      QColor(0x80, 0x40, 0xC0), QColor(0x00, 0xA0, 0xA0), QColor(0xD0, 0x40, 0xA0), QColor(0x80, 0x60, 0x30)};
  if (group < std::size(kColours)) return kColours[group];
  // Group 8 gets hue (8 * 137 + 30) % 360 = 46 at value 210, group 9 hue 183 at value 160. The
  // remainder keeps the hue within the 0 to 359 that fromHsv accepts.
  const int hue = static_cast<int>((group * 137 + 30) % 360);
  return QColor::fromHsv(hue, 220, group % 2 ? 160 : 210);
}

void TKarnaughMapView::SetMap(std::shared_ptr<const TKarnaughMap> map) {
  fMap = std::move(map);
  // Both are row numbers of the previous map and could lie past the end of the new map's Values.
  fHovered.reset();
  fSelected.reset();
  UpdateGeometry();
  update();
}

void TKarnaughMapView::SetProductOfSums(bool productOfSums) {
  if (fProductOfSums == productOfSums) return;
  fProductOfSums = productOfSums;
  UpdateGeometry();
  update();
}

void TKarnaughMapView::UpdateGeometry() {
  const QFontMetricsF metrics(font());
  TGeometry& g = fGeometry;
  // A cell is 2.4 text lines high but at least 40: a line height of 20 gives 48, one of 15 would
  // give 36 and so gets 40, with a gap of 28 and a margin of 16.
  g.Cell = std::max(40.0, metrics.height() * 2.4);
  g.Gap = g.Cell * 0.7;
  g.Margin = g.Cell * 0.4;
  // With nothing to lay out, a fixed size leaves room for the note that Paint centres.
  if (!fMap || fMap->Status != TAnalysisStatus::DONE) {
    fSize = QSize(200, 100);
    updateGeometry();
    return;
  }
  const TKarnaughMap& map = *fMap;
  // The row variables' names and the row codes share the column left of the grid, so the widest of
  // them sets its width.
  double label = metrics.horizontalAdvance(Joined(map, map.RowAxis));
  for (std::size_t r = 0; r < map.RowAxis.Size(); ++r)
    label = std::max(label, metrics.horizontalAdvance(QString::fromStdString(map.RowAxis.CodeText(r))));
  // The extra line height covers the 0.4 line that Paint keeps free between these texts and the
  // grid.
  g.Label = label + metrics.height();
  // The map's label (several maps only), the column variables' names, their codes.
  g.Header = metrics.height() * (map.Maps.size() > 1 ? 3.6 : 2.4);
  const double gridWidth = g.Label + g.Cell * static_cast<double>(map.ColumnAxis.Size());
  const double gridHeight = g.Header + g.Cell * static_cast<double>(map.RowAxis.Size());
  double width =
      static_cast<double>(map.GridColumns) * gridWidth + static_cast<double>(map.GridColumns - 1) * g.Gap;
  double height =
      static_cast<double>(map.GridRows) * gridHeight + static_cast<double>(map.GridRows - 1) * g.Gap;
  // The legend: the form's line, then a line per group.
  const TMinimalForm& form = fProductOfSums ? map.ProductOfSums : map.SumOfProducts;
  const std::vector<TKarnaughGroup>& groups = map.Groups(fProductOfSums);
  double legend = metrics.horizontalAdvance(DecodeWindows1252(MinimalFormText(form, fProductOfSums)));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // Two line heights are the indent at which Paint writes a term, to the right of its swatch.
    legend = std::max(legend, metrics.height() * 2 +
                                  metrics.horizontalAdvance(QString(GroupLetter(i)) + QStringLiteral(": ") +
                                                            DecodeWindows1252(groups[i].Text)));
  }
  width = std::max(width, legend);
  // 1.5 lines separate grids and legend, and each legend row takes 1.3. Three groups make four
  // rows: 1.5 + 1.3 * 4 = 6.7 lines, or 134 pixels at a line height of 20.
  height += metrics.height() * (1.5 + 1.3 * static_cast<double>(groups.size() + 1));
  fSize = QSize(static_cast<int>(std::ceil(width + 2 * g.Margin)),
                static_cast<int>(std::ceil(height + 2 * g.Margin)));
  // Tells the surrounding layout that sizeHint has changed.
  updateGeometry();
}

QSize TKarnaughMapView::sizeHint() const { return fSize; }

// The rectangle of map m's cells alone, without its label column and header. It needs a map and a
// valid m, which the callers ensure. With a margin of 16, a label of 30, four columns of 40 and a
// gap of 28, the grid in GridColumn 1 starts at 16 + (190 + 28) + 30 = 264.
QRectF TKarnaughMapView::GridRect(std::size_t m) const {
  const TKarnaughMap& map = *fMap;
  const TGeometry& g = fGeometry;
  const double gridWidth = g.Label + g.Cell * static_cast<double>(map.ColumnAxis.Size());
  const double gridHeight = g.Header + g.Cell * static_cast<double>(map.RowAxis.Size());
  const double left = g.Margin + static_cast<double>(map.Maps[m].GridColumn) * (gridWidth + g.Gap) + g.Label;
  const double top = g.Margin + static_cast<double>(map.Maps[m].GridRow) * (gridHeight + g.Gap) + g.Header;
  return {left, top, g.Cell * static_cast<double>(map.ColumnAxis.Size()),
          g.Cell * static_cast<double>(map.RowAxis.Size())};
}

// Empty without a map or for an m past the end; row and column are not checked.
QRectF TKarnaughMapView::CellRect(std::size_t m, std::size_t row, std::size_t column) const {
  if (!fMap || m >= fMap->Maps.size()) return {};
  const QRectF grid = GridRect(m);
  return {grid.left() + fGeometry.Cell * static_cast<double>(column),
          grid.top() + fGeometry.Cell * static_cast<double>(row), fGeometry.Cell, fGeometry.Cell};
}

QRectF TKarnaughMapView::LoopRect(std::size_t group, std::size_t piece) const {
  if (!fMap) return {};
  const std::vector<TKarnaughGroup>& groups = fMap->Groups(fProductOfSums);
  if (group >= groups.size() || piece >= groups[group].Pieces.size()) return {};
  const TKarnaughPiece& p = groups[group].Pieces[piece];
  // The union of the piece's first and last cells spans all of its cells.
  QRectF rect =
      CellRect(p.Map, p.Row, p.Column).united(CellRect(p.Map, p.Row + p.Rows - 1, p.Column + p.Columns - 1));
  // At a cell size of 40, group 0 stays 3.2 inside its cells and group 3 10.4; group 4 starts over
  // at 3.2.
  const double inset = Inset(group, fGeometry.Cell);
  // An open side reaches half a cell past the map's edge, where the clip cuts it off.
  const double past = fGeometry.Cell / 2;
  // Positive offsets move the left and top sides inward, negative ones the right and bottom. With
  // a cell of 40 and an inset of 3.2, a closed left side moves 3.2 to the right, an open one 20 to
  // the left.
  rect.adjust(p.OpenLeft ? -past : inset, p.OpenTop ? -past : inset, p.OpenRight ? past : -inset,
              p.OpenBottom ? past : -inset);
  return rect;
}

// Inverts GridRect and CellRect: the point's distance from the grid's corner, divided by the cell
// size, gives row and column. Labels, gaps and the legend belong to no grid and give nullopt.
std::optional<std::uint64_t> TKarnaughMapView::RowAt(const QPointF& point) const {
  if (!fMap || fMap->Status != TAnalysisStatus::DONE) return std::nullopt;
  for (std::size_t m = 0; m < fMap->Maps.size(); ++m) {
    const QRectF grid = GridRect(m);
    if (!grid.contains(point)) continue;
    const auto column = static_cast<std::size_t>((point.x() - grid.left()) / fGeometry.Cell);
    const auto row = static_cast<std::size_t>((point.y() - grid.top()) / fGeometry.Cell);
    // contains also accepts the right and bottom edges: in four columns of 40, a point 160 from
    // the left gives column 4, which is none.
    if (row < fMap->RowAxis.Size() && column < fMap->ColumnAxis.Size()) return fMap->CellRow(m, row, column);
  }
  return std::nullopt;
}

QString TKarnaughMapView::CellText(std::uint64_t row) const {
  return fMap ? DecodeWindows1252(KarnaughCellText(*fMap, row, fProductOfSums)) : QString();
}

void TKarnaughMapView::Paint(QPainter& painter) const {
  // The painter is the caller's, for the widget, an image or an SVG, so its state is put back on
  // both ways out.
  painter.save();
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(fSize)), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  // A painter on an image or an SVG does not start with this widget's font, with which the
  // geometry was measured.
  painter.setFont(font());
  const QFontMetricsF metrics(font());
  const double line = metrics.height();
  if (!fMap || fMap->Status != TAnalysisStatus::DONE) {
    painter.setPen(kInk);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(fSize)), Qt::AlignCenter,
                     fMap ? DecodeWindows1252(fMap->Note) : QString());
    painter.restore();
    return;
  }
  const TKarnaughMap& map = *fMap;
  const TGeometry& g = fGeometry;
  const std::vector<TKarnaughGroup>& groups = map.Groups(fProductOfSums);
  const QString rowNames = Joined(map, map.RowAxis);
  const QString columnNames = Joined(map, map.ColumnAxis);
  // The lowest edge of any grid, below which the legend starts.
  double bottom = 0;
  for (std::size_t m = 0; m < map.Maps.size(); ++m) {
    const QRectF grid = GridRect(m);
    bottom = std::max(bottom, grid.bottom());
    // Above the grid: the map's label, the column variables' names, the codes; left of it the row
    // variables' names (level with the codes) and the row codes.
    painter.setPen(kInk);
    if (map.Maps.size() > 1) {
      QFont bold = font();
      bold.setBold(true);
      painter.setFont(bold);
      painter.drawText(
          QRectF(grid.left() - g.Label, grid.top() - g.Header, g.Label + grid.width(), line * 1.2),
          Qt::AlignLeft | Qt::AlignVCenter, MapLabel(map, m));
      painter.setFont(font());
    }
    // The codes take the 1.2 lines right above the grid, the names the 1.2 above those, and a
    // map's label the top 1.2; together they fill the header's 2.4 or 3.6 lines.
    const double codesTop = grid.top() - line * 1.2;
    painter.drawText(QRectF(grid.left(), codesTop - line * 1.2, grid.width(), line * 1.2), Qt::AlignCenter,
                     columnNames);
    for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c) {
      painter.drawText(QRectF(grid.left() + g.Cell * static_cast<double>(c), codesTop, g.Cell, line * 1.2),
                       Qt::AlignCenter, QString::fromStdString(map.ColumnAxis.CodeText(c)));
    }
    painter.drawText(QRectF(grid.left() - g.Label, codesTop, g.Label - line * 0.4, line * 1.2),
                     Qt::AlignRight | Qt::AlignVCenter, rowNames);
    for (std::size_t r = 0; r < map.RowAxis.Size(); ++r) {
      painter.drawText(QRectF(grid.left() - g.Label, grid.top() + g.Cell * static_cast<double>(r),
                              g.Label - line * 0.4, g.Cell),
                       Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(map.RowAxis.CodeText(r)));
    }
    // The cells: the marked one filled, the values of the form's kind in ink, the others faint.
    for (std::size_t r = 0; r < map.RowAxis.Size(); ++r) {
      for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c) {
        const QRectF cell = CellRect(m, r, c);
        const std::uint64_t row = map.CellRow(m, r, c);
        // An empty optional equals no row, so nothing is filled without a mark. The selection is
        // tested first and hides the hover on the same cell.
        if (row == fSelected)
          painter.fillRect(cell, QColor(0xFF, 0xF0, 0xA0));
        else if (row == fHovered)
          painter.fillRect(cell, QColor(0xE4, 0xEE, 0xFA));
        const bool value = map.Values[row];
        // The sum of products puts the ones in ink, the product of sums the zeros.
        painter.setPen(value != fProductOfSums ? kInk : kFaint);
        painter.drawText(cell, Qt::AlignCenter, value ? QStringLiteral("1") : QStringLiteral("0"));
      }
    }
    painter.setPen(QPen(kGridLine, 1));
    // Runs to Size() inclusive, as n columns have n + 1 lines.
    for (std::size_t c = 0; c <= map.ColumnAxis.Size(); ++c) {
      const double x = grid.left() + g.Cell * static_cast<double>(c);
      painter.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
    }
    for (std::size_t r = 0; r <= map.RowAxis.Size(); ++r) {
      const double y = grid.top() + g.Cell * static_cast<double>(r);
      painter.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    }
  }
  // The loops, each cut at its map's edges, where an open side runs out.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    painter.setPen(QPen(GroupColor(i), std::max(2.5, g.Cell / 16)));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t p = 0; p < groups[i].Pieces.size(); ++p) {
      // Restoring drops the clip, which would otherwise cut off the legend drawn after the last
      // loop.
      painter.save();
      painter.setClipRect(GridRect(groups[i].Pieces[p].Map));
      const double radius = g.Cell * 0.22;
      painter.drawRoundedRect(LoopRect(i, p), radius, radius);
      painter.restore();
    }
  }
  // The legend: the form's line, then each term in its colour.
  const TMinimalForm& form = fProductOfSums ? map.ProductOfSums : map.SumOfProducts;
  double y = bottom + line * 1.5;
  painter.setPen(kInk);
  // Drawing at a point takes the text's baseline, so the ascent is added to the row's top.
  painter.drawText(QPointF(g.Margin, y + metrics.ascent()),
                   DecodeWindows1252(MinimalFormText(form, fProductOfSums)));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    y += line * 1.3;
    const QRectF swatch(g.Margin, y + line * 0.1, line * 1.2, line * 0.8);
    painter.setPen(QPen(GroupColor(i), 2.5));
    painter.drawRoundedRect(swatch, 3, 3);
    painter.setPen(kInk);
    painter.drawText(QPointF(g.Margin + line * 2, y + metrics.ascent()),
                     QString(GroupLetter(i)) + QStringLiteral(": ") + DecodeWindows1252(groups[i].Text));
  }
  painter.restore();
}

void TKarnaughMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The widget can be larger than fSize, and Paint fills only that much.
  painter.fillRect(rect(), Qt::white);
  Paint(painter);
}

void TKarnaughMapView::Hover(const QPointF& point) {
  const std::optional<std::uint64_t> row = RowAt(point);
  // Moves within one cell end here, without a repaint or a signal.
  if (row == fHovered) return;
  fHovered = row;
  update();
  emit CellHovered(row ? CellText(*row) : QString());
}

void TKarnaughMapView::mouseMoveEvent(QMouseEvent* event) { Hover(event->position()); }

void TKarnaughMapView::mousePressEvent(QMouseEvent* event) {
  const std::optional<std::uint64_t> row = RowAt(event->position());
  // A press outside the cells keeps the earlier selection.
  if (row) {
    fSelected = row;
    update();
    emit CellHovered(CellText(*row));
  }
  QWidget::mousePressEvent(event);
}

void TKarnaughMapView::leaveEvent(QEvent* event) {
  if (fHovered) {
    fHovered.reset();
    update();
    // With the pointer gone, the text falls back to the selected cell, or to an empty one when
    // none is selected.
    emit CellHovered(fSelected ? CellText(*fSelected) : QString());
  }
  QWidget::leaveEvent(event);
}
