// The window that shows the truth table of an expression.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "analysis.h"

class QLabel;
class TTruthTableModel;
class TTruthTablePanel;
class TTruthTableView;

// A window of its own, not modal, over the table of one expression: the expression, and under it a
// truth-table panel (a filter, the number of rows shown, Export CSV..., the table, whose selected
// cells Copy puts on the clipboard, and a status line). Escape and Ctrl+W close it.
class TTruthTableWindow : public QWidget {
  Q_OBJECT

 public:
  // The window belongs to parent (and closes with it); expression, as typed, names it. spellings
  // are the names of table's columns as the user wrote them (DisplayNames), for its headers.
  TTruthTableWindow(QWidget* parent, const QString& expression, std::shared_ptr<const TTruthTableRows> table,
                    std::vector<std::string> spellings = {});

  TTruthTableModel* Model() const;
  TTruthTableView* View() const;
  // Whether a filter, an export or a copy is running.
  bool Busy() const;

  // Writes the whole table, or with shownOnly the rows the filter shows, as CSV to fileName in the
  // background. The file is written under a temporary name and takes fileName only once complete:
  // a cancelled or failed export leaves whatever was there before.
  void ExportCsv(const QString& fileName, bool shownOnly = false);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowViewMenu(const QPoint& at);
  // The expression cut to what the title and the label have room for.
  void ShowExpression();

  QString fExpression;  // as typed, its controls shown as symbols
  QLabel* fExpressionLabel = nullptr;
  TTruthTablePanel* fPanel = nullptr;
};
