/*
 * Serves the rows of a truth table to a view, to the clipboard and to a CSV writer, computing them
 * as they are asked for. Each of the three takes the same path: a position among the rows shown
 * becomes a row of the table through TShownRows, the variables' cells come from the table, and the
 * result comes from a TValueReader. A filter other than ALL rests on TRowValues, which has to be
 * read from the whole table beforehand. The long loops poll their control for cancellation and
 * report through TProgressReporter.
 */
#include "truth_table_model.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <chrono>

#include "ansi_text.h"
#include "report.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
// The words of rows read at once for a filter: 2^16 rows, one pass of the program.
constexpr std::uint64_t kWordsPerRead = 1024;

// Calls OnProgress at most every kProgressInterval.
class TProgressReporter {
 public:
  // The first report goes out at once, outside the interval, so that the stage is named even when
  // the work is short. The control is kept by reference and must outlive the reporter.
  TProgressReporter(const TAnalysisControl& control, std::string stage)
      : fControl(control), fStage(std::move(stage)), fLast(TClock::now()) {
    if (fControl.OnProgress) fControl.OnProgress(fStage, 0.0);
  }
  // Calls inside the interval are dropped, the final one included, so a receiver cannot count on
  // seeing 1.0. The max keeps a total of 0 from dividing by zero.
  void Report(std::uint64_t done, std::uint64_t total) {
    if (!fControl.OnProgress) return;
    const auto now = TClock::now();
    if (now - fLast < kProgressInterval) return;
    fLast = now;
    fControl.OnProgress(fStage,
                        static_cast<double>(done) / static_cast<double>(std::max<std::uint64_t>(total, 1)));
  }

 private:
  const TAnalysisControl& fControl;
  std::string fStage;
  TClock::time_point fLast;
};

// The rows of the word holding firstRow that lie inside a table of rowCount rows.
std::uint64_t RowsMask(std::uint64_t firstRow, std::uint64_t rowCount) {
  // firstRow must be below rowCount, or the subtraction wraps. A table of 4 rows gives the mask
  // 0b1111; a full word is handled apart because shifting a 64-bit value by 64 is undefined.
  const std::uint64_t rows = rowCount - firstRow;
  return rows >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rows) - 1;
}

}  // namespace

std::optional<TRowValues> TRowValues::Read(const TTruthTableRows& table, const TAnalysisControl& control) {
  TRowValues values;
  values.fRowCount = table.RowCount();
  // Rounded up, so that a last, partly filled word counts too: 4 rows take 1 word, 128 take 2.
  const std::uint64_t words = (values.fRowCount + 63) / 64;
  values.fWords.resize(words);
  values.fTrueBefore.assign(words + 1, 0);
  TProgressReporter progress(control, "Reading the rows");
  for (std::uint64_t first = 0; first < words; first += kWordsPerRead) {
    const auto count = static_cast<std::size_t>(std::min(kWordsPerRead, words - first));
    std::optional<std::vector<std::uint64_t>> read = table.ValueWords(first, count, control);
    // A read that was cancelled part way is thrown away whole, as counts over half a table would
    // give wrong rows.
    if (!read || control.Cancelled()) return std::nullopt;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint64_t word = first + k;
      values.fWords[word] = (*read)[k];
      // A running sum: words with 10 and then 3 True rows give 0, 10, 13, and the last entry is
      // the total that TrueRows returns. The whole word is counted, so this relies on the bits
      // past the table's last row being 0.
      values.fTrueBefore[word + 1] =
          values.fTrueBefore[word] + static_cast<std::uint64_t>(std::popcount((*read)[k]));
    }
    progress.Report(first + count, words);
  }
  return values;
}

// A binary search finds the last word with at most n matching rows before it, and the rest is
// counted off inside that word. With True counts 0, 10, 13 and n = 11, word 1 is chosen (10 rows
// before it), one set bit is skipped, and the next one gives the row.
std::uint64_t TRowValues::NthRow(bool value, std::uint64_t n) const {
  // Rows of value before word w; every word before the last is full.
  const auto before = [&](std::uint64_t word) {
    return value ? fTrueBefore[word] : word * 64 - fTrueBefore[word];
  };
  std::uint64_t low = 0;
  std::uint64_t high = fWords.size();  // the word holding row n lies in [low, high)
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (before(middle) <= n) {
      low = middle;
    } else {
      high = middle;
    }
  }
  // Inverting turns the unused bits of the last word into ones; the mask clears them, or they
  // would pass for False rows past the table's end.
  std::uint64_t bits = value ? fWords[low] : ~fWords[low] & RowsMask(low * 64, fRowCount);
  // Each step clears the lowest set bit: 0b10110 becomes 0b10100, whose lowest set bit is 2.
  for (std::uint64_t skip = n - before(low); skip > 0; --skip) bits &= bits - 1;
  return low * 64 + static_cast<std::uint64_t>(std::countr_zero(bits));
}

TShownRows::TShownRows(std::shared_ptr<const TTruthTableRows> table, std::vector<std::string> spellings)
    : TShownRows(std::move(table), TRowFilter::ALL, nullptr, std::move(spellings)) {}

// Without values the filter falls back to ALL, so Count and TableRow do not reach for values that
// are not there. fFilter is declared before fValues and therefore tests the pointer before it is
// moved from.
TShownRows::TShownRows(std::shared_ptr<const TTruthTableRows> table, TRowFilter filter,
                       std::shared_ptr<const TRowValues> values, std::vector<std::string> spellings)
    : fTable(std::move(table)),
      fFilter(values ? filter : TRowFilter::ALL),
      fValues(std::move(values)),
      fNames(std::move(spellings)) {
  // Spellings of the wrong number, none included, give way to the table's own names, so that
  // Names() has exactly one entry per variable.
  if (fNames.size() != fTable->Columns().size()) fNames = fTable->Columns();
}

std::string TShownRows::Respelled(std::string_view text) const {
  return ::Respelled(text, fTable->Columns(), fNames);
}

std::uint64_t TShownRows::Count() const {
  if (fFilter == TRowFilter::ALL) return fTable->RowCount();
  return fValues->Rows(fFilter == TRowFilter::TRUE_ROWS);
}

std::uint64_t TShownRows::TableRow(std::uint64_t shown) const {
  if (fFilter == TRowFilter::ALL) return shown;
  return fValues->NthRow(fFilter == TRowFilter::TRUE_ROWS, shown);
}

// Row 130 lies in the word that starts at row 128, which is word 2, at bit 2. Neighbouring rows
// are then answered from the word kept, so reading in order costs one table read per 64 rows.
bool TValueReader::Value(std::uint64_t tableRow) {
  if (fShown->fValues) return fShown->fValues->Value(tableRow);
  const std::uint64_t firstRow = tableRow - tableRow % 64;
  if (firstRow != fFirstRow) {
    fValues = fShown->fTable->ValueWords(firstRow / 64, 1)->front();
    fFirstRow = firstRow;
  }
  return (fValues >> (tableRow - firstRow)) & 1;
}

QString GroupedNumber(std::uint64_t count) {
  // The window's words are English, whatever the system's locale: its separator too.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(count));
}

QString CountText(std::uint64_t count, const char* noun) {
  return GroupedNumber(count) + QLatin1Char(' ') + QLatin1String(noun) +
         (count == 1 ? QString() : QStringLiteral("s"));
}

QString CellText(bool value) {
  // The word of every table output; made once, asked for per cell.
  static const QString words[] = {QLatin1String(TableWord(false)), QLatin1String(TableWord(true))};
  return words[value ? 1 : 0];
}

std::optional<QString> CellsText(const TShownRows& shown, const QRect& cells,
                                 const TAnalysisControl& control) {
  const TTruthTableRows& table = shown.Table();
  const std::size_t variables = table.Columns().size();
  TValueReader reader(shown);
  TProgressReporter progress(control, "Copying the cells");
  QString text;
  // A negative height would turn into a huge unsigned count; it is taken as no rows.
  const auto rows = static_cast<std::uint64_t>(std::max(cells.height(), 0));
  for (std::uint64_t done = 0; done < rows; ++done) {
    // Polled once in 64 rows to keep the check cheap, and at row 0 too, so that work cancelled
    // before it began stops there.
    if (done % 64 == 0 && control.Cancelled()) return std::nullopt;
    const std::uint64_t tableRow = shown.TableRow(static_cast<std::uint64_t>(cells.top()) + done);
    for (int column = cells.left(); column <= cells.right(); ++column) {
      if (column > cells.left()) text += QLatin1Char('\t');
      const auto index = static_cast<std::size_t>(column);
      // The column after the last variable is the result, which the table's Cell is not asked for.
      text += CellText(index < variables ? table.Cell(tableRow, index) : reader.Value(tableRow));
    }
    text += QLatin1Char('\n');
    progress.Report(done + 1, rows);
  }
  return text;
}

TAnalysisStatus WriteShownCsv(const TShownRows& shown, const TTextSink& sink,
                              const TAnalysisControl& control) {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  const TTruthTableRows& table = shown.Table();
  const std::vector<std::string>& columns = shown.Names();
  std::string text;
  for (const std::string& name : columns) text += name + ',';
  text += "Result\n";
  // The header goes out as a piece of its own because WriteTableFile's sink respells the first
  // piece it gets and no other.
  if (!sink(text)) return TAnalysisStatus::SINK_FAILED;
  text.clear();
  TValueReader reader(shown);
  TProgressReporter progress(control, "Writing the truth table");
  const std::uint64_t rows = shown.Count();
  for (std::uint64_t done = 0; done < rows; ++done) {
    if (done % 64 == 0 && control.Cancelled()) return TAnalysisStatus::CANCELLED;
    const std::uint64_t row = shown.TableRow(done);
    for (std::size_t column = 0; column < columns.size(); ++column) {
      text += TableWord(table.Cell(row, column));
      text += ',';
    }
    text += TableWord(reader.Value(row));
    text += '\n';
    // The size is tested after a whole row, so a piece ends at a line's end and may run over the
    // limit by part of a row.
    if (text.size() >= kPieceBytes) {
      if (!sink(text)) return TAnalysisStatus::SINK_FAILED;
      text.clear();
    }
    progress.Report(done + 1, rows);
  }
  if (!text.empty() && !sink(text)) return TAnalysisStatus::SINK_FAILED;
  return TAnalysisStatus::DONE;
}

// Three variables and 8 rows come to 8 * (3 * 5.5 + 6) = 180 bytes. The 4.5 is the mean of TRUE's
// 4 letters and FALSE's 5.
double CsvBytes(const TTruthTableRows& table, std::uint64_t rows) {
  const auto variables = static_cast<double>(table.Columns().size());
  // A cell of 4.5 bytes and its comma per variable, the result's 5 and the line feed.
  return static_cast<double>(rows) * (variables * 5.5 + 6.0);
}

TTruthTableModel::TTruthTableModel(std::shared_ptr<const TTruthTableRows> table,
                                   std::vector<std::string> spellings, QObject* parent)
    : QAbstractTableModel(parent), fShown(std::move(table), std::move(spellings)) {}

int TTruthTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fShown.Count());
}

int TTruthTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fShown.ColumnCount());
}

QVariant TTruthTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (role != Qt::DisplayRole) return {};
  const std::uint64_t tableRow = fShown.TableRow(static_cast<std::uint64_t>(index.row()));
  const auto column = static_cast<std::size_t>(index.column());
  const TTruthTableRows& table = fShown.Table();
  // The reader's kept word changes as cells are read, which is why it is mutable in this const
  // method.
  const bool value = column < table.Columns().size() ? table.Cell(tableRow, column) : fReader.Value(tableRow);
  if (fDigits) return value ? QStringLiteral("1") : QStringLiteral("0");
  return CellText(value);
}

QVariant TTruthTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Vertical) {
    if (section >= rowCount()) return {};
    // Under a filter the number is still the row's place in the whole table: if rows 3 and 7 are
    // the ones shown, sections 0 and 1 read 3 and 7.
    return QString::number(fShown.TableRow(static_cast<std::uint64_t>(section)));
  }
  const std::vector<std::string>& columns = fShown.Names();
  const auto column = static_cast<std::size_t>(section);
  if (column < columns.size()) return DecodeWindows1252(columns[column]);
  return column == columns.size() ? QVariant(QStringLiteral("Result")) : QVariant();
}

void TTruthTableModel::SetDigits(bool digits) {
  if (digits == fDigits) return;
  beginResetModel();
  fDigits = digits;
  endResetModel();
}

void TTruthTableModel::SetShownRows(const TShownRows& shown) {
  beginResetModel();
  fShown = shown;
  // Made anew to forget the word kept from the former rows. It holds a pointer, so it is built on
  // the member fShown, not on the parameter, which may be gone after the call.
  fReader = TValueReader(fShown);
  endResetModel();
}
