// The window that shows the Karnaugh map of an expression.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "kmap.h"

class TKarnaughMapPanel;
class TKarnaughMapView;

// A window of its own, not modal, over the map of one expression: the expression, then the map with
// its controls (TKarnaughMapPanel): a switch between the minimal sum of products (the groups of
// ones) and the minimal product of sums (the groups of zeros), the map, the cell under the pointer
// (or the one clicked), and Export PNG... and Export SVG..., which write the drawing as the view
// shows it. Escape and Ctrl+W close it.
class TKarnaughMapWindow : public QWidget {
  Q_OBJECT

 public:
  // The window belongs to parent (and closes with it); expression, as typed, names it. map is
  // complete (DONE): the window only draws it.
  TKarnaughMapWindow(QWidget* parent, const QString& expression, std::shared_ptr<const TKarnaughMap> map);

  TKarnaughMapView* View() const;
  TKarnaughMapPanel* Panel() const { return fPanel; }
  // Shows the product of sums' groups, or the sum of products'.
  void ShowProductOfSums(bool productOfSums);

  // Write the drawing to fileName; false, having said why in a message box unless quiet, when the
  // file cannot be written.
  bool ExportPng(const QString& fileName, bool quiet = false);
  bool ExportSvg(const QString& fileName, bool quiet = false);

 private:
  QString fExpression;  // as typed, its controls shown as symbols
  TKarnaughMapPanel* fPanel = nullptr;
};
