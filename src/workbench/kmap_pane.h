// The Karnaugh map pane of the workbench.
#pragma once

#include <QWidget>
#include <memory>

#include "kmap.h"

class QLabel;
class TKarnaughMapPanel;

// The map of an expression with the groups of its minimal forms, through the controls that the map's
// window has too (TKarnaughMapPanel): the switch between the sum of products and the product of
// sums, the cell pointed at, Export PNG and SVG. A map refused (beyond six free variables) leaves the
// panel empty and says why in the analysis library's words.
class TKarnaughMapPane : public QWidget {
  Q_OBJECT

 public:
  explicit TKarnaughMapPane(QWidget* parent = nullptr);

  // Shows map, DONE or REFUSED.
  void SetMap(std::shared_ptr<const TKarnaughMap> map);
  void Clear();
  std::shared_ptr<const TKarnaughMap> Map() const { return fMap; }
  // The map as text with the groups of the form shown, or why there is none, as File > Export the
  // Results writes it; empty when the pane shows nothing.
  QString ResultText() const;

  TKarnaughMapPanel* Panel() const { return fPanel; }
  QLabel* Note() const { return fNote; }

 private:
  std::shared_ptr<const TKarnaughMap> fMap;
  QLabel* fNote = nullptr;
  TKarnaughMapPanel* fPanel = nullptr;
};
