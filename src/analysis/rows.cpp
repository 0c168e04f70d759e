// Truth tables: their rows computed by the minimal forms' block evaluation (FunctionBits), and
// written as CSV, Markdown or aligned text.
#include <algorithm>

#include "internal.h"
#include "report.h"

namespace {

// The most columns one block evaluation ranges over: 2^16 rows, 1024 words, 8 KB of values.
constexpr std::size_t kBlockColumns = 16;
// The text of a table goes to the sink in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

// The pieces of a line of each format: its start, the text after each variable's cell, the text
// before the result's cell, and the line's end; and whether cells are as wide as their column.
struct TLineFormat {
  std::string_view Start;
  std::string_view Between;
  std::string_view BeforeResult;
  std::string_view End;
  bool Aligned = false;
};

TLineFormat LineFormat(TTableFormat format) {
  switch (format) {
    case TTableFormat::CSV:
      return {"", ",", "", "\n"};
    case TTableFormat::MARKDOWN:
      return {"| ", " | ", "", " |\n"};
    case TTableFormat::TEXT:
      break;
  }
  return {"", "  ", "| ", "\n", true};
}

// Writes the lines of a table: the header, then rows from their values, a word of 64 rows at a time.
// A row is three copies: the cells that stay for a word, those of the last six columns, the result.
class TTableText {
 public:
  TTableText(TTableFormat format, const std::vector<std::string>& columns)
      : fLine(LineFormat(format)), fColumns(columns.size()) {
    for (std::size_t c = 0; c < fColumns; ++c) {
      const std::size_t width = fLine.Aligned ? std::max(columns[c].size(), TableWord(false).size()) : 0;
      for (const bool value : {false, true}) {
        std::string cell(TableWord(value));
        if (width > cell.size()) cell.append(width - cell.size(), ' ');
        cell += fLine.Between;
        fCells.push_back(std::move(cell));
      }
    }
    // The cells of the last six columns, which change within a word, for each of their 64 values,
    // one after another; each ends with the text before the result's cell.
    fLow = std::min<std::size_t>(fColumns, 6);
    for (std::size_t k = 0; k < (std::size_t{1} << fLow); ++k) {
      fLowStarts.push_back(fLowText.size());
      for (std::size_t c = fColumns - fLow; c < fColumns; ++c)
        fLowText += Cell(c, (k >> (fColumns - 1 - c)) & 1);
      fLowText += fLine.BeforeResult;
    }
    fLowStarts.push_back(fLowText.size());
    for (const bool value : {false, true}) {
      fResults[value] = TableWord(value);
      fResults[value] += fLine.End;
    }
  }

  // The header line(s).
  std::string Header(const std::vector<std::string>& columns, TTableFormat format) const {
    std::string text(fLine.Start);
    for (std::size_t c = 0; c < fColumns; ++c) {
      text += columns[c];
      // Aligned, as wide as the column's cells.
      const std::size_t width = fLine.Aligned ? Cell(c, false).size() - fLine.Between.size() : 0;
      if (width > columns[c].size()) text.append(width - columns[c].size(), ' ');
      text += fLine.Between;
    }
    text += fLine.BeforeResult;
    text += "Result";
    text += fLine.End;
    if (format == TTableFormat::MARKDOWN) {
      text += '|';
      for (std::size_t c = 0; c <= fColumns; ++c) text += "---|";
      text += '\n';
    }
    return text;
  }

  // The longest a row can be.
  std::size_t RowBytes() const {
    std::size_t bytes = fLine.Start.size() + fLowText.size() / (fLowStarts.size() - 1) + fResults[0].size();
    for (std::size_t c = 0; c < fColumns; ++c) bytes += Cell(c, false).size();
    return bytes;
  }

  // Appends to out the rows of word (rows 64 word on) whose values are values, up to rows in all.
  void AddWord(std::string& out, std::uint64_t word, std::uint64_t values, std::uint64_t rows) {
    // The columns before the last six change only from one word to the next.
    fPrefix.assign(fLine.Start);
    for (std::size_t c = 0; c + fLow < fColumns; ++c) fPrefix += Cell(c, (word >> (fColumns - 7 - c)) & 1);
    const std::uint64_t count = std::min<std::uint64_t>(64, rows - 64 * word);
    for (std::uint64_t k = 0; k < count; ++k) {
      out += fPrefix;
      out.append(fLowText.data() + fLowStarts[k], fLowStarts[k + 1] - fLowStarts[k]);
      out += fResults[(values >> k) & 1];
    }
  }

 private:
  // A cell of column, with the text after it.
  const std::string& Cell(std::size_t column, bool value) const {
    return fCells[2 * column + (value ? 1 : 0)];
  }

  TLineFormat fLine;
  std::size_t fColumns;
  std::vector<std::string> fCells;  // of each column, for FALSE and for TRUE
  std::size_t fLow = 0;             // the last columns, at most six, that change within a word
  std::string fLowText;
  // Where the cells of each value of the last columns start in fLowText, and where the last end.
  std::vector<std::size_t> fLowStarts;
  std::string fResults[2];
  std::string fPrefix;
};

}  // namespace

TTruthTableRows::TTruthTableRows(const TCompiledExpression& expression, const TVariableValues& fixed)
    : fExpression(expression) {
  const analysis::TFreeVariables free(expression.Variables(), fixed);
  fFixed = free.Fixed;
  fColumns = free.Names;
  fFreeIndexes = free.Indexes;
}

std::string TTruthTableRows::Note() const { return Fits() ? std::string() : TableLimitText(fColumns.size()); }

bool TTruthTableRows::Cell(std::uint64_t row, std::size_t column) const {
  // A table that fits has fewer columns than a row number has bits.
  return Fits() && column < fColumns.size() && ((row >> (fColumns.size() - 1 - column)) & 1) == 1;
}

bool TTruthTableRows::Value(std::uint64_t row) const {
  if (row >= RowCount()) return false;
  const std::optional<std::vector<std::uint64_t>> word = ValueWords(row / 64, 1);
  return ((*word)[0] >> (row % 64)) & 1;
}

std::optional<std::vector<std::uint64_t>> TTruthTableRows::RowBlock(std::uint64_t index, std::size_t low,
                                                                    const TAnalysisControl& control) const {
  const std::size_t n = fColumns.size();
  // The block evaluation takes its variables with the first the least significant: the table's
  // last columns, in reverse. The columns before them are held at the bits of index.
  analysis::TFreeVariables free({}, {});
  free.Fixed = fFixed;
  for (std::size_t c = 0; c + low < n; ++c)
    free.Fixed[fFreeIndexes[c]] = ((index >> (n - low - 1 - c)) & 1) == 1;
  for (std::size_t j = 0; j < low; ++j) free.Indexes.push_back(fFreeIndexes[n - 1 - j]);
  // Only the cancel flag: the caller reports the progress of the whole.
  TAnalysisControl cancelOnly;
  cancelOnly.Cancel = control.Cancel;
  analysis::TPoller poller(cancelOnly);
  return analysis::FunctionBits(fExpression, free, poller);
}

std::optional<std::vector<std::uint64_t>> TTruthTableRows::ValueWords(std::uint64_t firstWord,
                                                                      std::size_t count,
                                                                      const TAnalysisControl& control) const {
  std::vector<std::uint64_t> values(count, 0);
  const std::size_t n = fColumns.size();
  const std::uint64_t words = Fits() ? analysis::WordCount(n) : 0;
  const std::uint64_t end = firstWord + std::min<std::uint64_t>(count, words - std::min(firstWord, words));
  std::uint64_t word = firstWord;
  while (word < end) {
    // The largest aligned block of words from word that the range holds, in one evaluation.
    std::size_t low = std::min<std::size_t>(n, 6);
    while (low < std::min(n, kBlockColumns) && word % (std::uint64_t{2} << (low - 6)) == 0 &&
           word + (std::uint64_t{2} << (low - 6)) <= end)
      ++low;
    const std::optional<std::vector<std::uint64_t>> block =
        RowBlock(word >> (low < 6 ? 0 : low - 6), low, control);
    if (!block) return std::nullopt;
    std::copy(block->begin(), block->end(), values.begin() + static_cast<std::ptrdiff_t>(word - firstWord));
    word += block->size();
  }
  return values;
}

TAnalysisStatus TTruthTableRows::Write(TTableFormat format, const TTextSink& sink,
                                       const TAnalysisControl& control) const {
  if (!Fits()) return TAnalysisStatus::REFUSED;
  analysis::TPoller poller(control);
  poller.Stage("Writing the truth table");
  TTableText table(format, fColumns);
  if (!sink(table.Header(fColumns, format))) return TAnalysisStatus::SINK_FAILED;

  const std::size_t n = fColumns.size();
  const std::uint64_t rows = RowCount();
  const std::size_t low = std::min(n, kBlockColumns);
  std::string text;
  text.reserve(std::min<std::uint64_t>(kPieceBytes, rows * table.RowBytes()) + 64 * table.RowBytes());
  for (std::uint64_t index = 0; index < (std::uint64_t{1} << (n - low)); ++index) {
    const std::optional<std::vector<std::uint64_t>> block = RowBlock(index, low, control);
    if (!block) return TAnalysisStatus::CANCELLED;
    const std::uint64_t firstWord = index * block->size();
    for (std::size_t w = 0; w < block->size(); ++w) {
      if (poller.Stop(static_cast<double>(firstWord + w) * 64 / static_cast<double>(rows)))
        return TAnalysisStatus::CANCELLED;
      table.AddWord(text, firstWord + w, (*block)[w], rows);
      if (text.size() < kPieceBytes) continue;
      if (!sink(text)) return TAnalysisStatus::SINK_FAILED;
      text.clear();
    }
  }
  if (!text.empty() && !sink(text)) return TAnalysisStatus::SINK_FAILED;
  return TAnalysisStatus::DONE;
}
