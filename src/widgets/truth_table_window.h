// The window that shows the truth table of an expression.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "analysis.h"

class QComboBox;
class QLabel;
class QPushButton;
class TBackgroundJob;
class TRowValues;
class TTruthTableModel;
class TTruthTableView;

// A window of its own, not modal, over the table of one expression: the expression, a filter (all
// rows, the True rows, the False rows), the number of rows shown, Export CSV..., and the table,
// whose selected cells Copy puts on the clipboard as tab-separated text under their column names.
// Reading every row for a filter, exporting and copying run in the background behind a progress
// dialog with Cancel. Escape and Ctrl+W close it.
class TTruthTableWindow : public QWidget {
  Q_OBJECT

 public:
  // The window belongs to parent (and closes with it); expression, as typed, names it. spellings
  // are the names of table's columns as the user wrote them (DisplayNames), for its headers.
  TTruthTableWindow(QWidget* parent, const QString& expression, std::shared_ptr<const TTruthTableRows> table,
                    std::vector<std::string> spellings = {});
  ~TTruthTableWindow() override;

  TTruthTableModel* Model() const { return fModel; }
  TTruthTableView* View() const { return fView; }
  // Whether a filter, an export or a copy is running.
  bool Busy() const;

  // Writes the whole table, or with shownOnly the rows the filter shows, as CSV to fileName in the
  // background. The file is written under a temporary name and takes fileName only once complete:
  // a cancelled or failed export leaves whatever was there before.
  void ExportCsv(const QString& fileName, bool shownOnly = false);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ExportClicked();
  void FilterChosen(int index);
  void ApplyFilter();
  void CopySelection();
  void ShowViewMenu(const QPoint& at);
  void ShowRowCount();
  void SetBusy(bool busy);
  // The expression cut to what the title and the label have room for.
  void ShowExpression();

  std::shared_ptr<const TTruthTableRows> fTable;
  std::shared_ptr<const TRowValues> fRowValues;  // read on the first filter
  TTruthTableModel* fModel = nullptr;
  TTruthTableView* fView = nullptr;
  QComboBox* fFilter = nullptr;
  QString fExpression;  // as typed, its controls shown as symbols
  QLabel* fExpressionLabel = nullptr;
  QLabel* fRowCount = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fExport = nullptr;
  TBackgroundJob* fJob = nullptr;
};
