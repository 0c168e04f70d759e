// The controls around a Karnaugh map: the form switch, the map, the cell's line and the exports.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

#include "kmap.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TKarnaughMapView;

// A switch between the minimal sum of products (the groups of ones) and the minimal product of sums
// (the groups of zeros), Export PNG... and Export SVG..., which write the drawing as the view shows
// it, the map itself in a scroll area, and under it the cell under the pointer (or the one clicked).
// The Karnaugh map window and the workbench's map pane both show a map through it.
class TKarnaughMapPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TKarnaughMapPanel(QWidget* parent = nullptr);

  // Shows map, which is complete (DONE): the panel only draws it. nullptr shows none, with the
  // switch and the exports greyed out.
  void SetMap(std::shared_ptr<const TKarnaughMap> map);
  const TKarnaughMap* Map() const;
  TKarnaughMapView* View() const { return fView; }
  QLabel* CellLine() const { return fCell; }
  // Shows the product of sums' groups, or the sum of products'.
  void ShowProductOfSums(bool productOfSums);

  // The size that shows the whole map with either form's legend.
  QSize WholeMapSize() const;

  // Write the drawing to fileName; false, having said why in a message box unless quiet, when the
  // file cannot be written.
  bool ExportPng(const QString& fileName, bool quiet = false);
  bool ExportSvg(const QString& fileName, bool quiet = false);

 private:
  void ExportClicked(bool svg);
  void CouldNotWrite(const QString& fileName);

  QRadioButton* fSum = nullptr;
  QRadioButton* fProduct = nullptr;
  QScrollArea* fScroll = nullptr;
  TKarnaughMapView* fView = nullptr;
  QLabel* fCell = nullptr;
  QPushButton* fExportPng = nullptr;
  QPushButton* fExportSvg = nullptr;
};
