// The controls around a truth table: the filter, the count of rows, Copy and Export, the lazy table
// and a status line.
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

// What a program's panel says and is called where programs differ: the texts and access keys of
// its controls, the names a screen reader gives them, the object names of the buttons and the
// status line, and what the status line says while nothing is being done. Every member starts
// empty (or false), so that a look names only what it sets.
struct TTruthTablePanelLook {
  QString FilterLabel{};  // the label of the filter, with its access key
  QString FilterAccessibleName{};
  // The Copy button's text; empty, no button (Ctrl+C and the program's own menus still copy).
  QString CopyText{};
  QString CopyAccessibleName{};
  QString ExportText{};  // also names the export in the message that a selection is too large to copy
  QString ExportObjectName{};
  QString ExportAccessibleName{};
  QString TableAccessibleName{};
  QString StatusObjectName{};
  bool StatusWraps = false;
  // The status line without a table, and with one.
  QString NoTableText{};
  QString TableText{};
  // Why an export could not be written goes to the status line; otherwise to a message box, the
  // status line saying "Export failed".
  bool WriteErrorInStatus = false;
};

// A filter (all rows, the True rows, the False rows), the count of rows shown, Copy (as the look
// has it) and Export, the lazy table itself with the minterm number of each row and the Result
// column pinned in sight, and a status line. Copy puts the selected cells on the clipboard as
// tab-separated text under their column names. Reading every row for a filter, exporting and
// copying run in the background behind a progress dialog with Cancel. The truth-table window and
// the workbench's table pane both show a table through it.
class TTruthTablePanel : public QWidget {
  Q_OBJECT

 public:
  // An export larger than this asks first, saying its size.
  static constexpr double kAskAboveBytes = 100.0 * 1000 * 1000;
  // A clipboard of more cells would run to hundreds of megabytes; Export takes any size.
  static constexpr std::uint64_t kMaxCopiedCells = std::uint64_t{1} << 22;

  explicit TTruthTablePanel(const TTruthTablePanelLook& look, QWidget* parent = nullptr);
  ~TTruthTablePanel() override;

  // Shows table, with its columns named by spellings (DisplayNames); a table that does not fit
  // shows why in the status line, and no rows.
  void SetTable(std::shared_ptr<const TTruthTableRows> table, std::vector<std::string> spellings);
  void Clear();
  bool HasTable() const { return fModel != nullptr; }
  const TTruthTableRows* Table() const { return fTable.get(); }
  // Cells read 1/0 instead of TRUE/FALSE, on the screen and on the clipboard.
  void SetDigits(bool digits);
  // Shows every row and makes row current, in sight.
  void ShowRow(std::uint64_t row);
  // Makes row current while every row is shown; does nothing under a filter.
  void MarkRow(std::uint64_t row);
  // Which rows are shown: 0 all, 1 the True rows, 2 the False rows.
  void SetFilter(int index);
  // Whether a filter, an export or a copy is running.
  bool Busy() const;

  TTruthTableModel* Model() const { return fModel; }
  TTruthTableView* View() const { return fView; }
  QLabel* Status() const { return fStatus; }

  // Copies the selected cells, under their column names, as tab-separated text.
  void Copy();
  // Asks which rows (when a filter is on and the file is CSV) and, for a large file, whether to
  // write it; then for the file; then exports.
  void ExportInteractively(TTableFormat format);
  // Writes the whole table, or with shownOnly the rows shown (CSV only), to fileName in the
  // background. The file is written under a temporary name and takes fileName only once complete:
  // a cancelled or failed export leaves whatever was there before.
  void Export(const QString& fileName, TTableFormat format, bool shownOnly);

 signals:
  // A filter, a copy or an export has finished, done or not.
  void JobFinished();

 private:
  void FilterChosen(int index);
  void ApplyFilter();
  void ShowRowCount();
  void SetBusy(bool busy);

  TTruthTablePanelLook fLook;
  std::shared_ptr<const TTruthTableRows> fTable;
  std::vector<std::string> fSpellings;
  std::shared_ptr<const TRowValues> fRowValues;  // read on the first filter
  TTruthTableModel* fModel = nullptr;
  TTruthTableView* fView = nullptr;
  QComboBox* fFilter = nullptr;
  QLabel* fRowCount = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fCopy = nullptr;  // none unless the look names it
  QPushButton* fExport = nullptr;
  TBackgroundJob* fJob = nullptr;
  bool fDigits = false;
};
