// The Karnaugh map of a function drawn with the groups of a minimal form.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "kmap.h"

class QPainter;

// Draws a TKarnaughMap: each map's grid with both axes labelled by the variables' names and their
// Gray codes, the 1 and 0 of every cell, a loop in a colour of its own around each group of the form
// shown (the sum of products on the ones or the product of sums on the zeros), open at a map's edge
// where the group goes on across it, and a legend with the form and each term in its colour. Five
// and six variables show two or four maps, each under the values that select it. Hovering over a
// cell, or clicking it, shows its truth-table row and assignment (CellHovered); the clicked cell
// stays marked. Draws only: every figure comes from the map.
class TKarnaughMapView : public QWidget {
  Q_OBJECT

 public:
  explicit TKarnaughMapView(QWidget* parent = nullptr);

  void SetMap(std::shared_ptr<const TKarnaughMap> map);
  const TKarnaughMap* Map() const { return fMap.get(); }
  // Whether the groups shown are the product of sums' (on the zeros) rather than the sum of
  // products' (on the ones).
  void SetProductOfSums(bool productOfSums);
  bool ProductOfSums() const { return fProductOfSums; }

  // The colour of the i-th group's loop and legend entry.
  static QColor GroupColor(std::size_t group);
  // Where a cell is drawn, in the view's coordinates.
  QRectF CellRect(std::size_t map, std::size_t row, std::size_t column) const;
  // The loop of a group's piece before it is cut at the map's edge: a piece open at an edge reaches
  // past it, so that its side there is not drawn.
  QRectF LoopRect(std::size_t group, std::size_t piece) const;
  // The truth-table row of the cell at point, if any.
  std::optional<std::uint64_t> RowAt(const QPointF& point) const;
  // The cell hovered over last, and the one clicked (marked).
  std::optional<std::uint64_t> HoveredRow() const { return fHovered; }
  std::optional<std::uint64_t> SelectedRow() const { return fSelected; }
  // What hovering over row shows: KarnaughCellText for the form shown.
  QString CellText(std::uint64_t row) const;

  // The whole drawing at its natural size, on a white ground, as the exports write it.
  QSize sizeHint() const override;
  void Paint(QPainter& painter) const;

 signals:
  // The pointer is over a cell (its text, CellText) or over none (an empty text).
  void CellHovered(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct TGeometry {
    double Cell = 40;    // a cell's side
    double Label = 0;    // the width of the row labels left of a grid
    double Header = 0;   // the height above a grid: the map's label, names and codes
    double Gap = 28;     // between maps
    double Margin = 16;  // around everything
    QRectF Grid(std::size_t gridRow, std::size_t gridColumn, std::size_t rows, std::size_t columns) const;
  };
  void UpdateGeometry();
  QRectF GridRect(std::size_t map) const;
  void Hover(const QPointF& point);

  std::shared_ptr<const TKarnaughMap> fMap;
  bool fProductOfSums = false;
  TGeometry fGeometry;
  QSize fSize;
  std::optional<std::uint64_t> fHovered;
  std::optional<std::uint64_t> fSelected;
};
