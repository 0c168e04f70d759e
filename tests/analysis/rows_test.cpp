// Truth tables read row by row, and written as CSV, Markdown and aligned text; against the writers
// they replace, which ran the program once per 64 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "analysis.h"
#include "report.h"
#include "support.h"

namespace {

// Collects the pieces a table is written in, so that tests compare the whole text. The status is
// checked with EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
std::string Written(const TTruthTableRows& rows, TTableFormat format) {
  std::string text;
  EXPECT_EQ(rows.Write(format,
                       [&](std::string_view piece) {
                         text += piece;
                         // True asks for the next piece; a sink that returns false ends the
                         // writing with SINK_FAILED.
                         return true;
                       }),
            TAnalysisStatus::DONE);
  return text;
}

// The table writers as they were before every table came from the block evaluation: the library's
// CSV and Markdown from Values64 (a run of the program per 64 rows), and tarnivel-cli's own aligned
// table. The reference the writer must equal byte for byte.
class TReferenceTable {
 public:
  // Splits the variables into fixed ones and columns. For "a ^ b" with A fixed to FALSE, fFixed is
  // {false, nullopt}, fColumns is {B} and fFreeIndexes is {1}. Names are looked up exactly as the
  // compiled expression spells them.
  TReferenceTable(const TCompiledExpression& expression, const TVariableValues& fixed)
      : fExpression(expression) {
    const std::vector<std::string>& variables = expression.Variables();
    for (std::size_t i = 0; i < variables.size(); ++i) {
      const auto found = fixed.find(variables[i]);
      fFixed.push_back(found == fixed.end() ? std::nullopt : std::optional<bool>(found->second));
      if (found != fixed.end()) continue;
      fColumns.push_back(variables[i]);
      fFreeIndexes.push_back(i);
    }
  }

  // No columns still gives one row. The shift needs fewer than 64 columns.
  std::uint64_t RowCount() const { return std::uint64_t{1} << fColumns.size(); }
  // The first column is the highest bit of the row number, so it changes slowest: with two
  // columns, row 1 is FALSE, TRUE and row 2 is TRUE, FALSE.
  bool Cell(std::uint64_t row, std::size_t column) const {
    return (row >> (fColumns.size() - 1 - column)) & 1;
  }

  // Bit k: the value in row firstRow + k, 0 past the last row.
  std::uint64_t Values64(std::uint64_t firstRow) const {
    const std::uint64_t rows = RowCount();
    if (firstRow >= rows) return 0;
    const std::size_t n = fColumns.size();
    std::vector<std::uint64_t> lanes(fFixed.size());
    // Fixed variables keep one value in all 64 bits for the whole call. The lanes of free ones
    // start at 0 and are overwritten by each block.
    for (std::size_t i = 0; i < lanes.size(); ++i)
      lanes[i] = fFixed[i].value_or(false) ? ~std::uint64_t{0} : 0;
    // Under six columns a word has more bits than the table has rows: two columns give (1 << 4) -
    // 1, the low four bits. Six or more need the full mask, where the formula would shift by 64 or
    // more.
    const std::uint64_t mask = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << n)) - 1;
    // Evaluates the 64 rows from `first`, which must be a multiple of 64: the low six bits of the
    // row number come from the constant lanes, not from `first`.
    auto block = [&](std::uint64_t first) {
      for (std::size_t c = 0; c < n; ++c) {
        const std::size_t bit = n - 1 - c;
        // Row bits 0 to 5 vary inside a word. Higher bits are the same for all 64 rows, so one bit
        // of `first` fills the lane.
        lanes[fFreeIndexes[c]] = bit < 6 ? kLowBitLanes[bit] : ((first >> bit) & 1 ? ~std::uint64_t{0} : 0);
      }
      return fExpression.EvaluateBitwise(lanes) & mask;
    };
    // A start inside a word is put together from two aligned blocks. Row 70 gives aligned 64 and
    // offset 6: bits 6 to 63 of the first block move down to 0, and the block at 128 fills bits 58
    // to 63.
    const std::uint64_t aligned = firstRow & ~std::uint64_t{63};
    const std::size_t offset = static_cast<std::size_t>(firstRow - aligned);
    std::uint64_t values = block(aligned) >> offset;
    // An offset of 0 must not come here, as the shift would be by 64, which is undefined. The
    // second test keeps the block inside the table.
    if (offset != 0 && aligned + 64 < rows) values |= block(aligned + 64) << (64 - offset);
    // Clears the bits past the last row. From row 70 of 128, 58 rows are left and the low 58 bits
    // stay. The condition also keeps the shift below 64.
    if (rows - firstRow < 64) values &= (std::uint64_t{1} << (rows - firstRow)) - 1;
    return values;
  }

  // CSV or Markdown, as the library wrote them.
  std::string Write(TTableFormat format) const {
    const bool csv = format == TTableFormat::CSV;
    // A separator follows each column's cell, and the result is the last cell, so a table without
    // columns needs no special case.
    const std::string_view start = csv ? "" : "| ", between = csv ? "," : " | ", end = csv ? "\n" : " |\n";
    const std::size_t n = fColumns.size();
    std::string text(start);
    for (const std::string& name : fColumns) {
      text += name;
      text += between;
    }
    text += "Result";
    text += end;
    if (!csv) {
      text += '|';
      // Runs to n inclusive: one divider for each column and one more for Result.
      for (std::size_t c = 0; c <= n; ++c) text += "---|";
      text += '\n';
    }
    auto cell = [](std::string& out, bool value) { out += value ? "TRUE" : "FALSE"; };
    const std::uint64_t rows = RowCount();
    for (std::uint64_t first = 0; first < rows; first += 64) {
      const std::uint64_t values = Values64(first);
      // The row count is a power of two, so the shorter bound matters for tables under 64 rows;
      // larger ones are whole words.
      for (std::uint64_t k = 0; k < std::min<std::uint64_t>(64, rows - first); ++k) {
        text += start;
        for (std::size_t c = 0; c < n; ++c) {
          cell(text, Cell(first + k, c));
          text += between;
        }
        cell(text, (values >> k) & 1);
        text += end;
      }
    }
    return text;
  }

  // The aligned table, as tarnivel-cli wrote it: a row rewrites only the cells whose bit changed.
  std::string WriteText() const {
    const std::string_view trueCell = "TRUE", falseCell = "FALSE";
    std::vector<std::size_t> offsets;
    std::string header;
    for (const std::string& name : fColumns) {
      // Where the column's cells start in a row, in bytes. A column named A takes five characters
      // and two spaces, so the next one starts at 7.
      offsets.push_back(header.size());
      const std::size_t width = std::max(name.size(), falseCell.size());
      header += name;
      header.append(width - name.size(), ' ');
      header += "  ";
    }
    // Sized before "| Result" joins the header, so the row holds just the cells and their padding.
    std::string row(header.size(), ' ');
    header += "| Result\n";
    // Overwrites a cell in place. TRUE is one character shorter than FALSE, so the fifth position
    // is blanked; otherwise a cell that was FALSE would read TRUEE.
    auto setCell = [&](std::size_t column, bool value) {
      const std::string_view cell = value ? trueCell : falseCell;
      std::memcpy(row.data() + offsets[column], cell.data(), cell.size());
      if (value) row[offsets[column] + trueCell.size()] = ' ';
    };
    const std::size_t columns = fColumns.size();
    // Row 0 is written out in full here, because the loop below changes cells from row 1 on.
    for (std::size_t c = 0; c < columns; ++c) setCell(c, false);
    row += "| ";
    // The result is appended to the text and never to the row, so this prefix can be reused for
    // the next row.
    const std::size_t resultOffset = row.size();
    std::string text = header;
    const std::uint64_t rows = RowCount();
    for (std::uint64_t first = 0; first < rows; first += 64) {
      const std::uint64_t results = Values64(first);
      for (std::uint64_t k = 0; k < std::min<std::uint64_t>(64, rows - first); ++k) {
        const std::uint64_t number = first + k;
        if (number > 0) {
          // Counting up by one changes the bits up to the lowest one set in the new number. From 3
          // (011) to 4 (100) that is bits 0 to 2, so the last three columns are rewritten.
          const auto changed = static_cast<std::size_t>(std::countr_zero(number));
          for (std::size_t bit = 0; bit <= changed && bit < columns; ++bit)
            setCell(columns - 1 - bit, (number >> bit) & 1);
        }
        text.append(row, 0, resultOffset);
        text += (results >> k) & 1 ? trueCell : falseCell;
        text += '\n';
      }
    }
    return text;
  }

 private:
  // Entry j holds the values of row bit j over 64 consecutive rows, starting at a multiple of 64.
  static constexpr std::uint64_t kLowBitLanes[6] = {
      0xAAAAAAAAAAAAAAAA, 0xCCCCCCCCCCCCCCCC, 0xF0F0F0F0F0F0F0F0,
      0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000, 0xFFFFFFFF00000000,
  };

  TCompiledExpression fExpression;
  // One entry per variable of the expression, in the order of the evaluator's lanes; empty for a
  // free variable.
  std::vector<std::optional<bool>> fFixed;
  std::vector<std::string> fColumns;
  // Parallel to fColumns: the lane that each column drives.
  std::vector<std::size_t> fFreeIndexes;
};

TEST(TruthTableRows, SmallTablesInEveryFormat) {
  // True in a single row, A=TRUE with B=FALSE, so columns or rows in the wrong order would show in
  // the text.
  const TTruthTableRows rows(CompileChecked("a & " + kNot + "b"));
  EXPECT_EQ(Written(rows, TTableFormat::CSV),
            "A,B,Result\n"
            "FALSE,FALSE,FALSE\n"
            "FALSE,TRUE,FALSE\n"
            "TRUE,FALSE,TRUE\n"
            "TRUE,TRUE,FALSE\n");
  EXPECT_EQ(Written(rows, TTableFormat::MARKDOWN),
            "| A | B | Result |\n"
            "|---|---|---|\n"
            "| FALSE | FALSE | FALSE |\n"
            "| FALSE | TRUE | FALSE |\n"
            "| TRUE | FALSE | TRUE |\n"
            "| TRUE | TRUE | FALSE |\n");
  // Each column as wide as its name, and at least as wide as FALSE.
  EXPECT_EQ(Written(TTruthTableRows(CompileChecked("a ^ longname")), TTableFormat::TEXT),
            "A      LONGNAME  | Result\n"
            "FALSE  FALSE     | FALSE\n"
            "FALSE  TRUE      | TRUE\n"
            "TRUE   FALSE     | TRUE\n"
            "TRUE   TRUE      | TRUE\n");
  // No variables: one row; a fixed variable is no column.
  EXPECT_EQ(Written(TTruthTableRows(CompileChecked("true")), TTableFormat::CSV), "Result\nTRUE\n");
  // The aligned table keeps its bar even when no column stands before it.
  EXPECT_EQ(Written(TTruthTableRows(CompileChecked("true")), TTableFormat::TEXT), "| Result\n| TRUE\n");
  // The remaining rows are those with A at FALSE, so the result follows B.
  EXPECT_EQ(Written(TTruthTableRows(CompileChecked("a ^ b"), {{"A", false}}), TTableFormat::CSV),
            "B,Result\nFALSE,FALSE\nTRUE,TRUE\n");
}

// Words from any offset, across blocks of evaluation and past the end, agree with one evaluation
// per row.
TEST(TruthTableRows, RowsFromAnyOffset) {
  std::mt19937 random(9);
  // Sizes on both sides of six variables, where a table fills exactly one word of 64 rows.
  for (int variables : {1, 3, 6, 7, 9, 13}) {
    const std::string input = RandomExpression(random, variables, 12);
    SCOPED_TRACE(input);
    const TCompiledExpression compiled = CompileChecked(input);
    const TTruthTableRows rows(compiled);
    ASSERT_TRUE(rows.Fits());
    const std::size_t n = rows.Columns().size();
    // Rounded up, so a table of 8 rows still has one word.
    const std::uint64_t words = (rows.RowCount() + 63) / 64;
    // Word offsets and counts. {words - 1, 2} starts in the last word and runs past the end, and
    // {words, 1} lies wholly past it.
    for (const auto& [first, count] : std::vector<std::pair<std::uint64_t, std::size_t>>{
             {0, 1}, {0, 3}, {1, 1}, {1, 6}, {3, 70}, {words - 1, 2}, {words, 1}, {0, 130}}) {
      const std::optional<std::vector<std::uint64_t>> values = rows.ValueWords(first, count);
      ASSERT_TRUE(values);
      // The answer has the length asked for even past the end; the missing rows are zero bits.
      ASSERT_EQ(values->size(), count);
      for (std::uint64_t row = 64 * first; row < 64 * (first + count); ++row) {
        bool expected = false;
        if (row < rows.RowCount()) {
          std::vector<bool> assignment(compiled.Variables().size());
          for (std::size_t c = 0; c < n; ++c) {
            // Nothing is fixed here, so column c is also variable c and the cells can serve
            // directly as the assignment.
            assignment[c] = rows.Cell(row, c);
            EXPECT_EQ(rows.Cell(row, c), ((row >> (n - 1 - c)) & 1) == 1);
          }
          expected = compiled.Evaluate(assignment);
          EXPECT_EQ(rows.Value(row), expected);
        }
        // The words count from `first`, while the bit inside a word depends on the row alone. With
        // first = 3, row 200 is bit 8 of word 0.
        const std::uint64_t word = (*values)[(row - 64 * first) / 64];
        ASSERT_EQ((word >> (row % 64)) & 1, expected ? 1u : 0u) << "row " << row << " from word " << first;
      }
    }
  }
}

// Generated expressions with some variables fixed: every format, and the values of every word,
// equal the writers that ran the program once per 64 rows.
TEST(TruthTableRows, EqualTheReferenceWriters) {
  std::mt19937 random(18);
  std::vector<int> sizes;
  for (int round = 0; round < 8; ++round)
    for (int variables = 1; variables <= 12; ++variables) sizes.push_back(variables);
  sizes.push_back(18);  // 17 columns: more than one block of evaluation
  for (const int variables : sizes) {
    // "A & B & ... & FALSE" names every variable, in order.
    std::string input;
    for (const std::string& name : Names(variables)) input += name + " & ";
    // The term that ends in FALSE adds every name but never a True row, so the random part alone
    // decides the value.
    input += "FALSE ^ " + RandomExpression(random, variables, variables + 4);
    const TCompiledExpression compiled = CompileChecked(input);
    TVariableValues fixed;
    for (const std::string& name : compiled.Variables())
      if (variables > 12 ? name == "A" : random() % 4 == 0) fixed[name] = random() % 2 == 0;
    SCOPED_TRACE(input + " with " + std::to_string(fixed.size()) + " fixed");
    const TTruthTableRows rows(compiled, fixed);
    const TReferenceTable reference(compiled, fixed);
    // Checked before the words are compared, because the number of words comes from it.
    ASSERT_EQ(rows.RowCount(), reference.RowCount());
    const std::uint64_t words = (rows.RowCount() + 63) / 64;
    const std::optional<std::vector<std::uint64_t>> values = rows.ValueWords(0, words);
    ASSERT_TRUE(values);
    for (std::uint64_t w = 0; w < words; ++w)
      ASSERT_EQ((*values)[w], reference.Values64(64 * w)) << "word " << w;
    ASSERT_EQ(Written(rows, TTableFormat::CSV), reference.Write(TTableFormat::CSV));
    ASSERT_EQ(Written(rows, TTableFormat::MARKDOWN), reference.Write(TTableFormat::MARKDOWN));
    ASSERT_EQ(Written(rows, TTableFormat::TEXT), reference.WriteText());
  }
}

TEST(TruthTableRows, StopsWhenTheSinkFailsOrOnCancel) {
  const TTruthTableRows rows(CompileChecked("a ^ b ^ c ^ d ^ e ^ f ^ g ^ h"));
  int calls = 0;
  EXPECT_EQ(rows.Write(TTableFormat::CSV,
                       [&](std::string_view) {
                         ++calls;
                         // Accepts the first piece and refuses the second. Exactly two calls show
                         // that nothing more is offered after a refusal.
                         return calls < 2;
                       }),
            TAnalysisStatus::SINK_FAILED);
  EXPECT_EQ(calls, 2);
  // Set before the calls, so the request is already there when they start. The sink accepts
  // everything, which leaves the cancel as the reason to stop.
  std::atomic<bool> cancel{true};
  TAnalysisControl control;
  control.Cancel = &cancel;
  EXPECT_EQ(rows.Write(
                TTableFormat::CSV, [](std::string_view) { return true; }, control),
            TAnalysisStatus::CANCELLED);
  // A cancelled read gives no value at all, unlike a read past the end, which gives zero words.
  EXPECT_FALSE(rows.ValueWords(0, 4, control));
  // The variables a to y are 25, one more than a table may have.
  EXPECT_FALSE(
      TTruthTableRows(CompileChecked("a ^ b ^ c ^ d ^ e ^ f ^ g ^ h ^ i ^ j ^ k ^ l ^ m ^ n ^ o ^ p ^ q "
                                     "^ r ^ s ^ t ^ u ^ v ^ w ^ x ^ y"))
          .Fits());
}

// A table beyond kMaxVariables (here beyond 64 columns, where a row number cannot hold a row) has
// no rows: Write refuses it and writes nothing, and no member reads past the row number's bits.
TEST(TruthTableRows, RefusesATableThatDoesNotFit) {
  std::string input;
  // Builds 70 distinct three-letter names, from AXA for j = 0 to CXR for j = 69 (69 / 26 = 2, 69 %
  // 26 = 17).
  for (int j = 0; j < 70; ++j)
    input +=
        std::string(j ? " ^ " : "") + static_cast<char>('A' + j / 26) + "X" + static_cast<char>('A' + j % 26);
  const TTruthTableRows rows(CompileChecked(input));
  ASSERT_EQ(rows.Columns().size(), 70u);
  EXPECT_FALSE(rows.Fits());
  EXPECT_EQ(rows.Note(), "Too many variables for a truth table: 70 (at most 24)");
  // Zero marks a table that does not fit; a table without variables has one row.
  EXPECT_EQ(rows.RowCount(), 0u);
  EXPECT_FALSE(rows.Cell(0, 0));
  // Column 69 would read bit 0 of the row number, which is set here, so False shows that the cell
  // is refused and not read.
  EXPECT_FALSE(rows.Cell(~std::uint64_t{0}, 69));
  EXPECT_FALSE(rows.Value(0));
  // A refused table still answers with as many zero words as were asked for.
  EXPECT_EQ(rows.ValueWords(0, 2), std::optional(std::vector<std::uint64_t>(2, 0)));
  for (const TTableFormat format : {TTableFormat::CSV, TTableFormat::MARKDOWN, TTableFormat::TEXT}) {
    std::string text;
    EXPECT_EQ(rows.Write(format,
                         [&](std::string_view piece) {
                           text += piece;
                           return true;
                         }),
              TAnalysisStatus::REFUSED);
    // The refusal must come before the header, so the sink receives nothing in any format.
    EXPECT_EQ(text, "");
  }
  EXPECT_EQ(TTruthTableRows(CompileChecked("a ^ b")).Note(), "");
}

}  // namespace
