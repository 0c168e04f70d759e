// A light table view for models of millions of rows.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRect>
#include <vector>

class QAbstractItemModel;

// Shows a table model with a header row of column names and a column of row numbers, and keeps one
// rectangle of selected cells. Unlike QTableView it keeps nothing per row, so a model of 2^24 rows
// opens at once and selecting all of it costs nothing; it asks the model only for the rows in sight.
//
// Keys: the arrows, Page Up and Page Down, Home and End (first and last column), Ctrl+Home and
// Ctrl+End (first and last row), each with Shift to extend the selection; Select All; Copy emits
// CopyRequested. The mouse selects a cell, a column by its header, a row by its number, and extends
// with Shift or by dragging.
class TTruthTableView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TTruthTableView(QWidget* parent = nullptr);

  // Shows model, which stays owned by its owner.
  void SetModel(QAbstractItemModel* model);
  // The selected cells: x and width count columns, y and height rows; empty when none is selected.
  QRect Selection() const;
  void SelectAll();
  // Makes the cell current and selects it, or, with extend, selects from the anchor to it.
  void SetCurrentCell(int row, int column, bool extend = false);
  int CurrentRow() const { return fCurrentRow; }
  // The first row in sight.
  int TopRow() const;
  // The header of column in the viewport. The last column (the value) is always in sight: when the
  // columns are too wide for the view, it is pinned at the right edge and the others scroll under it.
  QRect HeaderRect(int column) const;
  // The width that shows every column, frame and vertical scroll bar included.
  int FullWidth() const;

 signals:
  // The user asked to copy the selected cells.
  void CopyRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int RowCount() const;
  int ColumnCount() const;
  // Rows that fit wholly below the header.
  int RowsInSight() const;
  // Column widths, scroll ranges; after the model or the font changed.
  void Relayout();
  void UpdateScrollBars();
  void ModelReset();
  void EnsureVisible(int row, int column);
  // The row and column under a point of the viewport, clamped into the table; -1 for the header
  // row and the number column.
  int RowAt(int y) const;
  int ColumnAt(int x) const;
  int ColumnX(int column) const;  // in the viewport
  int LastColumnWidth() const;
  // The width of the viewport left to the columns that scroll.
  int ScrolledWidth() const;

  QPointer<QAbstractItemModel> fModel;
  std::vector<int> fColumnLeft;  // of each column in the scrolled part, and the right edge last
  int fRowHeight = 0;
  int fHeaderHeight = 0;
  int fNumberWidth = 0;
  int fAnchorRow = -1;
  int fAnchorColumn = -1;
  int fCurrentRow = -1;
  int fCurrentColumn = -1;
  bool fDragging = false;
};
