/*
 * Draws a model as a grid with a fixed header row and number column, and turns keys and mouse into
 * one rectangular selection held as an anchor cell and a current cell. Relayout measures the font
 * and the header texts into fColumnLeft and the row sizes; UpdateScrollBars derives the scroll
 * ranges from those, and painting and hit testing read them together with the scroll positions.
 * The vertical bar counts rows and the horizontal one pixels. Arrow keys, cell clicks and drags go
 * through SetCurrentCell, which clamps, moves the selection and scrolls. Measurements have to be
 * renewed before the ranges, since the ranges are computed from them.
 */
#include "truth_table_view.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <algorithm>

namespace {

// Pixels left free on both sides of a text when a width is measured.
constexpr int kCellPadding = 8;
// Pixels moved by one step of the horizontal scroll bar.
constexpr int kHorizontalStep = 20;

}  // namespace

TTruthTableView::TTruthTableView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // paintEvent fills the whole viewport with the base colour itself, so a background fill before
  // it would be wasted.
  viewport()->setAutoFillBackground(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without a model this still sets the row heights and leaves the single entry 0 in fColumnLeft,
  // so that fColumnLeft.back() is valid from the start.
  Relayout();
}

void TTruthTableView::SetModel(QAbstractItemModel* model) {
  if (fModel) fModel->disconnect(this);
  fModel = model;
  if (fModel) {
    // A reset drops the selection and measures anew. Changed cells need just a repaint, because
    // column widths do not depend on cell values; changed headers can alter the widths and so need
    // Relayout.
    connect(fModel, &QAbstractItemModel::modelReset, this, &TTruthTableView::ModelReset);
    connect(fModel, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    connect(fModel, &QAbstractItemModel::headerDataChanged, this, &TTruthTableView::Relayout);
  }
  // Also run for a null model, which clears the selection and leaves an empty view.
  ModelReset();
}

// fModel is a QPointer and turns null when the model is destroyed, so the view then counts as
// empty.
int TTruthTableView::RowCount() const { return fModel ? fModel->rowCount() : 0; }

int TTruthTableView::ColumnCount() const { return fModel ? fModel->columnCount() : 0; }

int TTruthTableView::TopRow() const { return verticalScrollBar()->value(); }

int TTruthTableView::RowsInSight() const {
  // A viewport lower than the header gives 0 rather than a negative count. With a height of 300, a
  // header of 26 and rows of 22, 274 / 22 gives 12 whole rows.
  return std::max(0, (viewport()->height() - fHeaderHeight) / std::max(fRowHeight, 1));
}

QRect TTruthTableView::Selection() const {
  if (fAnchorRow < 0 || fCurrentRow < 0 || RowCount() == 0) return {};
  // QRect takes both corners as inside, so one cell is 1 by 1. An anchor at row 5, column 3 and a
  // current cell at row 2, column 1 give x 1, y 2, width 3, height 4, whichever of the two came
  // first.
  return QRect(QPoint(std::min(fAnchorColumn, fCurrentColumn), std::min(fAnchorRow, fCurrentRow)),
               QPoint(std::max(fAnchorColumn, fCurrentColumn), std::max(fAnchorRow, fCurrentRow)));
}

// Sets the corners directly instead of through SetCurrentCell, so the view does not jump to the
// last row.
void TTruthTableView::SelectAll() {
  if (RowCount() == 0 || ColumnCount() == 0) return;
  fAnchorRow = 0;
  fAnchorColumn = 0;
  fCurrentRow = RowCount() - 1;
  fCurrentColumn = ColumnCount() - 1;
  viewport()->update();
}

// Callers may pass a cell just outside the table, such as row -1 or RowCount(); it is clamped to
// the edge. Extending with no anchor yet starts a new selection at the cell.
void TTruthTableView::SetCurrentCell(int row, int column, bool extend) {
  if (RowCount() == 0 || ColumnCount() == 0) return;
  row = std::clamp(row, 0, RowCount() - 1);
  column = std::clamp(column, 0, ColumnCount() - 1);
  if (!extend || fAnchorRow < 0) {
    fAnchorRow = row;
    fAnchorColumn = column;
  }
  fCurrentRow = row;
  fCurrentColumn = column;
  EnsureVisible(row, column);
  viewport()->update();
}

void TTruthTableView::ModelReset() {
  // The old cells may not exist in the new contents, so the selection goes before anything is
  // measured or painted.
  fAnchorRow = fAnchorColumn = fCurrentRow = fCurrentColumn = -1;
  Relayout();
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void TTruthTableView::Relayout() {
  const QFontMetrics metrics(font());
  fRowHeight = metrics.height() + 6;
  fHeaderHeight = metrics.height() + 10;
  const auto textWidth = [&](const QString& text) {
    return metrics.horizontalAdvance(text) + 2 * kCellPadding;
  };
  const int rows = RowCount();
  // Row numbers grow down the table, so the last is the widest.
  fNumberWidth = textWidth(QStringLiteral("0"));
  if (rows > 0)
    fNumberWidth = std::max(fNumberWidth, textWidth(fModel->headerData(rows - 1, Qt::Vertical).toString()));
  // Measured from the two words rather than from the cells, so the cost does not grow with the
  // number of rows. A longer column name widens its column below.
  const int cellWidth = std::max(textWidth(QStringLiteral("False")), textWidth(QStringLiteral("True")));
  // Holds running left edges with the right edge of the last column at the end: widths 50, 60 and
  // 70 give 0, 50, 110, 180. There is thus one entry more than there are columns, and column + 1
  // is a valid index for each column.
  fColumnLeft.assign(1, 0);
  for (int column = 0; column < ColumnCount(); ++column) {
    const int width = std::max(cellWidth, textWidth(fModel->headerData(column, Qt::Horizontal).toString()));
    fColumnLeft.push_back(fColumnLeft.back() + width);
  }
  // Comes after the measuring, since the ranges use the header height, the number width and
  // fColumnLeft.
  UpdateScrollBars();
  viewport()->update();
}

int TTruthTableView::FullWidth() const {
  return fNumberWidth + fColumnLeft.back() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int TTruthTableView::LastColumnWidth() const {
  // Fewer than two entries means no columns, just the leading 0.
  return fColumnLeft.size() < 2 ? 0 : fColumnLeft.back() - fColumnLeft[fColumnLeft.size() - 2];
}

int TTruthTableView::ScrolledWidth() const {
  return std::max(0, viewport()->width() - fNumberWidth - LastColumnWidth());
}

void TTruthTableView::UpdateScrollBars() {
  const int inSight = RowsInSight();
  // The largest value puts the last row at the bottom: 100 rows with 12 in sight stop at 88,
  // showing rows 88 to 99.
  verticalScrollBar()->setRange(0, std::max(0, RowCount() - inSight));
  verticalScrollBar()->setPageStep(std::max(1, inSight));
  verticalScrollBar()->setSingleStep(1);
  // The last column stays in sight: only the others scroll, in the width it leaves them.
  const int width = ScrolledWidth();
  // The left edge of the last column is also the total width of the columns before it. With edges
  // 0, 50, 110, 180 and 40 pixels left for scrolling, the range ends at 110 - 40 = 70.
  const int scrolled = fColumnLeft.size() < 2 ? 0 : fColumnLeft[fColumnLeft.size() - 2];
  horizontalScrollBar()->setRange(0, std::max(0, scrolled - width));
  horizontalScrollBar()->setPageStep(std::max(1, width));
  horizontalScrollBar()->setSingleStep(kHorizontalStep);
}

// Indexes fColumnLeft unchecked, so column must be a column of the model. With a number width of
// 40, a viewport of 150 and edges 0, 50, 110, 180, the last column would start at 150 but is
// pinned at 150 - 70 = 80; scrolled fully by 70, its own position is 80 too.
int TTruthTableView::ColumnX(int column) const {
  const int x = fNumberWidth + fColumnLeft[static_cast<std::size_t>(column)] - horizontalScrollBar()->value();
  if (column != ColumnCount() - 1) return x;
  // Where the columns before it run past the right edge, the last one is pinned there, over them.
  return std::max(fNumberWidth, std::min(x, viewport()->width() - LastColumnWidth()));
}

QRect TTruthTableView::HeaderRect(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  const int x = ColumnX(column);
  const int width =
      fColumnLeft[static_cast<std::size_t>(column) + 1] - fColumnLeft[static_cast<std::size_t>(column)];
  return QRect(x, 0, width, fHeaderHeight);
}

int TTruthTableView::RowAt(int y) const {
  if (y < fHeaderHeight) return -1;
  // A point below the last row counts as the last row.
  return std::clamp(TopRow() + (y - fHeaderHeight) / std::max(fRowHeight, 1), 0, std::max(RowCount() - 1, 0));
}

int TTruthTableView::ColumnAt(int x) const {
  if (x < fNumberWidth) return -1;
  // Tested first, because the pinned column covers others whose own positions lie under the same
  // point.
  if (ColumnCount() > 0 && x >= ColumnX(ColumnCount() - 1)) return ColumnCount() - 1;
  const int contentX = x - fNumberWidth + horizontalScrollBar()->value();
  // Finds the first edge beyond the point; the column is the one before it. With edges 0, 50, 110,
  // 180, a contentX of 50 stops at 110, index 2, and gives column 1, so a left edge belongs to the
  // column it opens.
  const auto after = std::upper_bound(fColumnLeft.begin(), fColumnLeft.end(), contentX);
  return std::clamp(static_cast<int>(after - fColumnLeft.begin()) - 1, 0, std::max(ColumnCount() - 1, 0));
}

void TTruthTableView::EnsureVisible(int row, int column) {
  // Counts at least one row, so that in a very low view the target row becomes the top row.
  const int inSight = std::max(RowsInSight(), 1);
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= TopRow() + inSight) {
    verticalScrollBar()->setValue(row - inSight + 1);
  }
  // The last column is always in sight.
  if (column == ColumnCount() - 1) return;
  const int left = fColumnLeft[static_cast<std::size_t>(column)];
  const int right = fColumnLeft[static_cast<std::size_t>(column) + 1];
  const int width = ScrolledWidth();
  QScrollBar* horizontal = horizontalScrollBar();
  if (left < horizontal->value()) {
    horizontal->setValue(left);
  } else if (right > horizontal->value() + width) {
    // A column wider than the space shows its left part: with left 50, right 110 and width 40,
    // right - width is 70, and the smaller 50 is taken.
    horizontal->setValue(std::min(left, right - width));
  }
}

void TTruthTableView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const int width = viewport()->width();
  const int height = viewport()->height();
  painter.fillRect(viewport()->rect(), palette().base());
  if (!fModel) return;

  const int rows = RowCount();
  const int columns = ColumnCount();
  const int top = TopRow();
  const QRect selection = Selection();
  const QColor grid = palette().color(QPalette::Mid);
  // Starting one before top makes the count of painted rows 0 when there are none, and the loops
  // and the rule below rely on that.
  int lastRow = top - 1;  // the last row in sight, even in part

  // The columns that scroll end where the last one, pinned in sight, begins.
  const int pinnedX = columns > 0 ? ColumnX(columns - 1) : width;
  // Keeps the scrolling columns between the row numbers and the pinned column; without the clip, a
  // partly scrolled cell would paint over either of them.
  const auto clipOf = [&](int column, int clipTop, int clipBottom) {
    return column == columns - 1 ? QRect(pinnedX, clipTop, width - pinnedX, clipBottom - clipTop)
                                 : QRect(fNumberWidth, clipTop, pinnedX - fNumberWidth, clipBottom - clipTop);
  };

  // The cells, scrolled both ways.
  for (int row = top, y = fHeaderHeight; row < rows && y < height; ++row, y += fRowHeight) {
    lastRow = row;
    for (int column = 0; column < columns; ++column) {
      const int x = ColumnX(column);
      const int cellWidth =
          fColumnLeft[static_cast<std::size_t>(column) + 1] - fColumnLeft[static_cast<std::size_t>(column)];
      // Skips columns wholly behind the row numbers or past the right edge, so their cells are not
      // asked of the model.
      if (x + cellWidth <= fNumberWidth || x >= width) continue;
      painter.setClipRect(clipOf(column, fHeaderHeight, height));
      const QRect cell(x, y, cellWidth, fRowHeight);
      const bool selected = selection.contains(column, row);
      if (selected) painter.fillRect(cell, palette().highlight());
      painter.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
      painter.drawText(cell, Qt::AlignCenter, fModel->data(fModel->index(row, column)).toString());
      painter.setPen(grid);
      // Right and bottom edges suffice, since the neighbouring cells supply the other two.
      painter.drawLine(cell.topRight(), cell.bottomRight());
      painter.drawLine(cell.bottomLeft(), cell.bottomRight());
      if (row == fCurrentRow && column == fCurrentColumn && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = cell.adjusted(1, 1, -2, -2);
        focus.backgroundColor =
            selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
      }
    }
  }

  QStyleOptionHeader header;
  header.initFrom(this);
  header.textAlignment = Qt::AlignCenter;
  // The column names, scrolled sideways only; the last one's in bold.
  header.orientation = Qt::Horizontal;
  for (int column = 0; column < columns; ++column) {
    const QRect rect = HeaderRect(column);
    if (rect.right() < fNumberWidth || rect.x() >= width) continue;
    painter.setClipRect(clipOf(column, 0, fHeaderHeight));
    header.rect = rect;
    header.section = column;
    header.text = fModel->headerData(column, Qt::Horizontal).toString();
    QFont headerFont = font();
    headerFont.setBold(column == columns - 1);
    painter.setFont(headerFont);
    style()->drawControl(QStyle::CE_Header, &header, &painter, this);
  }
  painter.setFont(font());
  // A double rule sets the last column apart from the columns that scroll under it.
  if (columns > 1) {
    // The clip left from the header loop covers just the header strip, while this rule runs down
    // through the painted rows.
    painter.setClipping(false);
    painter.setPen(QPen(palette().color(QPalette::Dark), 2));
    painter.drawLine(pinnedX, 0, pinnedX, std::min(height, fHeaderHeight + (lastRow - top + 1) * fRowHeight));
  }
  // The row numbers, scrolled up and down only.
  painter.setClipRect(0, fHeaderHeight, fNumberWidth, height - fHeaderHeight);
  header.orientation = Qt::Vertical;
  // Runs over exactly the rows painted above, so numbers and cells stay level.
  for (int row = top, y = fHeaderHeight; row <= lastRow; ++row, y += fRowHeight) {
    header.rect = QRect(0, y, fNumberWidth, fRowHeight);
    header.section = row;
    header.text = fModel->headerData(row, Qt::Vertical).toString();
    style()->drawControl(QStyle::CE_Header, &header, &painter, this);
  }
  painter.setClipRect(0, 0, fNumberWidth, fHeaderHeight);
  // The corner above the row numbers gets an empty header; a left click there selects the whole
  // table.
  header.rect = QRect(0, 0, fNumberWidth, fHeaderHeight);
  header.text.clear();
  style()->drawControl(QStyle::CE_Header, &header, &painter, this);
}

void TTruthTableView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Size affects the scroll ranges but not the column widths, so no text is measured again.
  UpdateScrollBars();
}

void TTruthTableView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Relayout();
}

// Repaints everything instead of shifting pixels, because the header, the row numbers and the
// pinned column do not move along with the cells.
void TTruthTableView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void TTruthTableView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    emit CopyRequested();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
  const bool wholeTable = event->modifiers().testFlag(Qt::ControlModifier);
  // With no current cell, -1 becomes 0, so movement counts from the first cell. Steps below may
  // leave the table; SetCurrentCell clamps them.
  int row = std::max(fCurrentRow, 0);
  int column = std::max(fCurrentColumn, 0);
  switch (event->key()) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      // The first key after opening lands on the first cell.
      if (fCurrentRow >= 0) ++row;
      break;
    case Qt::Key_PageUp:
      row -= std::max(RowsInSight(), 1);
      break;
    case Qt::Key_PageDown:
      row += std::max(RowsInSight(), 1);
      break;
    case Qt::Key_Left:
      --column;
      break;
    case Qt::Key_Right:
      if (fCurrentColumn >= 0) ++column;
      break;
    case Qt::Key_Home:
      column = 0;
      if (wholeTable) row = 0;
      break;
    case Qt::Key_End:
      column = ColumnCount() - 1;
      if (wholeTable) row = RowCount() - 1;
      break;
    default:
      // Other keys go to the base class and leave the selection as it is.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  SetCurrentCell(row, column, extend);
}

void TTruthTableView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || RowCount() == 0 || ColumnCount() == 0) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const int row = RowAt(at.y());
  const int column = ColumnAt(at.x());
  // Shift has something to extend only once an anchor exists.
  const bool extend = event->modifiers().testFlag(Qt::ShiftModifier) && fAnchorRow >= 0;
  // Only a press on a cell starts a drag; moving after a press on a header or a row number does
  // not change the selection.
  fDragging = row >= 0 && column >= 0;
  if (row < 0 && column < 0) {
    SelectAll();
  } else if (row < 0) {
    // A column, from its first row to its last, or the columns from the anchor's to it.
    if (!extend) fAnchorColumn = column;
    // Set directly, so choosing a column does not scroll to its last row. With the anchor in
    // column 1, Shift and a press on the header of column 3 select columns 1 to 3 in full.
    fAnchorRow = 0;
    fCurrentRow = RowCount() - 1;
    fCurrentColumn = column;
  } else if (column < 0) {
    if (!extend) fAnchorRow = row;
    fAnchorColumn = 0;
    fCurrentRow = row;
    fCurrentColumn = ColumnCount() - 1;
  } else {
    SetCurrentCell(row, column, extend);
  }
  viewport()->update();
}

void TTruthTableView::mouseMoveEvent(QMouseEvent* event) {
  // fDragging stays set after the button is released, so the button is checked as well.
  if (!fDragging || !event->buttons().testFlag(Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  // Above the cells or below them, the selection reaches one row further, scrolling.
  int row = RowAt(at.y());
  if (at.y() < fHeaderHeight) row = TopRow() - 1;
  // One row past those wholly in sight makes EnsureVisible scroll by one: with top row 10 and 12
  // in sight, row 22 sets the top to 22 - 12 + 1 = 11.
  if (at.y() >= viewport()->height()) row = TopRow() + RowsInSight();
  // Left of the cells, the pointer counts as being at their left edge, so ColumnAt does not return
  // -1.
  SetCurrentCell(row, ColumnAt(std::max(at.x(), fNumberWidth)), true);
}
