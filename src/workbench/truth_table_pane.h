// The truth-table pane of the workbench.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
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

// The table of one expression: a filter (all rows, the True rows, the False rows), the count of
// rows shown, Copy and Export..., and the lazy table itself with the minterm number of each row and
// the Result column pinned in sight. Cells read TRUE/FALSE or 1/0. Filtering, copying and exporting
// run in the background with progress and Cancel.
class TTruthTablePane : public QWidget {
  Q_OBJECT

 public:
  // An export larger than this asks first, saying its size.
  static constexpr double kAskAboveBytes = 100.0 * 1000 * 1000;
  // A clipboard of more cells would run to hundreds of megabytes; Export takes any size.
  static constexpr std::uint64_t kMaxCopiedCells = std::uint64_t{1} << 22;

  explicit TTruthTablePane(QWidget* parent = nullptr);
  ~TTruthTablePane() override;

  // Shows table, with its columns named by spellings; a table that does not fit shows why.
  void SetTable(std::shared_ptr<const TTruthTableRows> table, std::vector<std::string> spellings);
  void Clear();
  bool HasTable() const { return fModel != nullptr; }
  const TTruthTableRows* Table() const { return fTable.get(); }
  void SetDigits(bool digits);
  // Shows every row and makes row current, in sight.
  void ShowRow(std::uint64_t row);
  // Makes row current while every row is shown; does nothing under a filter.
  void MarkRow(std::uint64_t row);
  // Which rows are shown: 0 all, 1 the True rows, 2 the False rows.
  void SetFilter(int index);
  bool Busy() const;

  TTruthTableModel* Model() const { return fModel; }
  TTruthTableView* View() const { return fView; }
  QLabel* Status() const { return fStatus; }

  // Copies the selected cells, under their column names, as tab-separated text.
  void Copy();
  // Asks which rows (when a filter is on) and, for a large file, whether to write it; then for the
  // file; then exports.
  void ExportInteractively(TTableFormat format);
  // Writes the whole table, or with shownOnly the rows shown (CSV only), to fileName in the
  // background.
  void Export(const QString& fileName, TTableFormat format, bool shownOnly);

 signals:
  void JobFinished();

 private:
  void FilterChosen(int index);
  void ApplyFilter();
  void ShowRowCount();
  void SetBusy(bool busy);

  std::shared_ptr<const TTruthTableRows> fTable;
  std::vector<std::string> fSpellings;
  std::shared_ptr<const TRowValues> fRowValues;
  TTruthTableModel* fModel = nullptr;
  TTruthTableView* fView = nullptr;
  QComboBox* fFilter = nullptr;
  QLabel* fRowCount = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fExport = nullptr;
  TBackgroundJob* fJob = nullptr;
  bool fDigits = false;
};
