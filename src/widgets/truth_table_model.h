// The rows of a truth table as the window shows them: all of them or those of one value, read on
// demand, never held whole.
#pragma once

#include <QAbstractTableModel>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"

// Which rows of a table are shown.
enum class TRowFilter : std::uint8_t {
  ALL,
  TRUE_ROWS,   // the rows where the expression is True
  FALSE_ROWS,  // the rows where it is False
};

// The value of every row of a table (2 MB for 2^24 rows), with running counts, so that the n-th
// True or False row is found at once.
class TRowValues {
 public:
  // Reads every row of table, many words of 64 rows at a time; nothing when control cancels first.
  static std::optional<TRowValues> Read(const TTruthTableRows& table, const TAnalysisControl& control = {});

  std::uint64_t RowCount() const { return fRowCount; }
  std::uint64_t TrueRows() const { return fTrueBefore.back(); }
  std::uint64_t Rows(bool value) const { return value ? TrueRows() : fRowCount - TrueRows(); }
  bool Value(std::uint64_t row) const { return (fWords[row / 64] >> (row % 64)) & 1; }
  // The row of the n-th (from 0) row whose value is value; n must be below Rows(value).
  std::uint64_t NthRow(bool value, std::uint64_t n) const;

 private:
  std::uint64_t fRowCount = 0;
  std::vector<std::uint64_t> fWords;  // bit k of word w: the value of row 64 w + k
  std::vector<std::uint64_t>
      fTrueBefore;  // True rows in the words before word w, one entry per word and one more
};

// The rows of a table that a view shows, in order. A value: cheap to copy, and safe to read on any
// thread, as the table and the row values it shares are never changed.
class TShownRows {
 public:
  // Every row of table; spellings, when given, are its columns' names as the user wrote them.
  explicit TShownRows(std::shared_ptr<const TTruthTableRows> table, std::vector<std::string> spellings = {});
  // The rows that filter keeps; values, read from table, is needed for any filter but ALL.
  TShownRows(std::shared_ptr<const TTruthTableRows> table, TRowFilter filter,
             std::shared_ptr<const TRowValues> values, std::vector<std::string> spellings = {});

  const TTruthTableRows& Table() const { return *fTable; }
  TRowFilter Filter() const { return fFilter; }
  // The number of rows shown.
  std::uint64_t Count() const;
  // The row of the table shown at position shown (from 0).
  std::uint64_t TableRow(std::uint64_t shown) const;
  // The number of columns: one per free variable, then the value.
  std::size_t ColumnCount() const { return fTable->Columns().size() + 1; }
  // The names of the variables' columns as the user wrote them.
  const std::vector<std::string>& Names() const { return fNames; }
  // text with the columns' names respelled as the user wrote them (Respelled).
  std::string Respelled(std::string_view text) const;

 private:
  friend class TValueReader;

  std::shared_ptr<const TTruthTableRows> fTable;
  TRowFilter fFilter = TRowFilter::ALL;
  std::shared_ptr<const TRowValues> fValues;
  std::vector<std::string> fNames;
};

// Reads the values of rows of a table, from its row values when read, otherwise a word of 64 rows
// at a time, keeping the last word. One reader serves one thread.
class TValueReader {
 public:
  explicit TValueReader(const TShownRows& shown) : fShown(&shown) {}
  bool Value(std::uint64_t tableRow);

 private:
  const TShownRows* fShown;
  std::uint64_t fFirstRow = 1;  // of the 64 values kept; 1 (not a multiple of 64) while none is
  std::uint64_t fValues = 0;
};

// count with its digits grouped by thousands: "16,777,216".
QString GroupedNumber(std::uint64_t count);
// count and noun, plural unless count is 1: "1 row", "16,777,216 rows".
QString CountText(std::uint64_t count, const char* noun);

// The text of a cell: "TRUE" or "FALSE", the word of every table output (TableWord).
QString CellText(bool value);

// The cells of shown in cells (x columns, y rows), one line per row with the cells separated by
// tabs, each line ended by a line feed; nothing when control cancels first.
std::optional<QString> CellsText(const TShownRows& shown, const QRect& cells,
                                 const TAnalysisControl& control = {});

// Writes the rows of shown as CSV to sink, in the format of TTruthTableRows::Write: the header line
// alone first, then pieces of some 64 KB. DONE, CANCELLED or SINK_FAILED.
TAnalysisStatus WriteShownCsv(const TShownRows& shown, const TTextSink& sink,
                              const TAnalysisControl& control = {});

// The size in bytes of the CSV file of rows rows of table, near enough to warn by: each variable's
// cell counted as half TRUE, half FALSE, and the result as FALSE.
double CsvBytes(const TTruthTableRows& table, std::uint64_t rows);

// The truth table of an expression: a column per free variable in order of first occurrence, then
// the value ("Result"); a row per assignment, or per assignment of one value when filtered. Rows
// are computed as the view asks for them. The vertical header gives the row's number in the whole
// table, from 0.
class TTruthTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // spellings, when given, are the columns' names as the user wrote them.
  explicit TTruthTableModel(std::shared_ptr<const TTruthTableRows> table,
                            std::vector<std::string> spellings = {}, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Shows the rows of shown, which ranges over this model's table.
  void SetShownRows(const TShownRows& shown);
  const TShownRows& ShownRows() const { return fShown; }
  // Whether the cells read 1 and 0 rather than TRUE and FALSE (the default).
  void SetDigits(bool digits);
  bool Digits() const { return fDigits; }

 private:
  TShownRows fShown;
  bool fDigits = false;
  mutable TValueReader fReader{fShown};
};
