// Karnaugh maps: the layout against Gray order and the truth table, and the groups against the
// minimal forms, for every function of two to four variables and sampled ones of five and six; the
// text of a few maps; the limit, fixed variables and the lists of minterms.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "kmap.h"
#include "report.h"
#include "support.h"

namespace {

// Whether the truth-table rows a and b differ in exactly one variable.
bool OneApart(std::uint64_t a, std::uint64_t b) { return std::popcount(a ^ b) == 1; }

// The layout: every row on exactly one cell, the cell's row from the axes' codes, neighbours (across
// the edges too, and between neighbouring maps) one variable apart, the values the expression's.
void CheckLayout(const TKarnaughMap& map, const std::vector<bool>& values) {
  const std::size_t rows = map.RowAxis.Size();
  const std::size_t columns = map.ColumnAxis.Size();
  ASSERT_EQ(map.Maps.size() * rows * columns, map.RowCount());
  std::set<std::uint64_t> seen;
  for (std::size_t m = 0; m < map.Maps.size(); ++m) {
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c) {
        const std::uint64_t row = map.CellRow(m, r, c);
        ASSERT_LT(row, map.RowCount());
        EXPECT_TRUE(seen.insert(row).second) << "row " << row << " twice";
        EXPECT_TRUE(columns == 1 || OneApart(row, map.CellRow(m, r, (c + 1) % columns)));
        EXPECT_TRUE(rows == 1 || OneApart(row, map.CellRow(m, (r + 1) % rows, c)));
        for (std::size_t other = 0; other < map.Maps.size(); ++other) {
          const bool beside = (map.Maps[m].GridRow == map.Maps[other].GridRow) !=
                              (map.Maps[m].GridColumn == map.Maps[other].GridColumn);
          EXPECT_TRUE(!beside || OneApart(row, map.CellRow(other, r, c)));
        }
        EXPECT_EQ(map.Values[row], values[row]) << "row " << row;
      }
    }
  }
}

// The groups of one form: exactly its terms, each on the cells where its term says, those all of
// the value it covers, together all of them, and the pieces exactly the cells, open only at an edge
// across which the group goes on.
void CheckGroups(const TKarnaughMap& map, bool productOfSums) {
  const TMinimalForm& form = productOfSums ? map.ProductOfSums : map.SumOfProducts;
  const std::vector<TKarnaughGroup>& groups = map.Groups(productOfSums);
  ASSERT_EQ(groups.size(), form.Terms.size());
  const std::size_t n = map.FreeVariables();
  std::set<std::uint64_t> covered;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const TKarnaughGroup& group = groups[g];
    EXPECT_EQ(group.Term, g);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t row = 0; row < map.RowCount(); ++row) {
      // A product is True where each literal is; a sum False where each literal is.
      bool in = true;
      for (const TLiteral& literal : form.Terms[g]) {
        const std::size_t column = static_cast<std::size_t>(
            std::find(map.ExpressionIndexes.begin(), map.ExpressionIndexes.end(), literal.Variable) -
            map.ExpressionIndexes.begin());
        ASSERT_LT(column, n);
        const bool value = (row >> (n - 1 - column)) & 1;
        in = in && ((value != literal.Negated) != productOfSums);
      }
      if (in) expected.push_back(row);
    }
    EXPECT_EQ(group.Cells, expected) << group.Text;
    for (const std::uint64_t row : group.Cells) {
      EXPECT_EQ(map.Values[row], !productOfSums) << group.Text << " covers row " << row;
      covered.insert(row);
    }
    std::multiset<std::uint64_t> pieces;
    for (const TKarnaughPiece& piece : group.Pieces) {
      ASSERT_LT(piece.Map, map.Maps.size());
      ASSERT_LE(piece.Row + piece.Rows, map.RowAxis.Size());
      ASSERT_LE(piece.Column + piece.Columns, map.ColumnAxis.Size());
      for (std::size_t r = piece.Row; r < piece.Row + piece.Rows; ++r) {
        for (std::size_t c = piece.Column; c < piece.Column + piece.Columns; ++c)
          pieces.insert(map.CellRow(piece.Map, r, c));
      }
      // Open at an edge only where the group has the cell across it.
      const auto has = [&](std::size_t r, std::size_t c) {
        return std::binary_search(group.Cells.begin(), group.Cells.end(), map.CellRow(piece.Map, r, c));
      };
      const std::size_t lastRow = map.RowAxis.Size() - 1;
      const std::size_t lastColumn = map.ColumnAxis.Size() - 1;
      EXPECT_EQ(piece.OpenTop, piece.Row == 0 && piece.Rows <= lastRow && has(lastRow, piece.Column));
      EXPECT_EQ(piece.OpenBottom,
                piece.Row + piece.Rows - 1 == lastRow && piece.Row > 0 && has(0, piece.Column));
      EXPECT_EQ(piece.OpenLeft,
                piece.Column == 0 && piece.Columns <= lastColumn && has(piece.Row, lastColumn));
      EXPECT_EQ(piece.OpenRight,
                piece.Column + piece.Columns - 1 == lastColumn && piece.Column > 0 && has(piece.Row, 0));
    }
    EXPECT_EQ(pieces, std::multiset<std::uint64_t>(expected.begin(), expected.end())) << group.Text;
  }
  for (std::uint64_t row = 0; row < map.RowCount(); ++row) {
    EXPECT_TRUE(map.Values[row] == productOfSums || covered.count(row)) << "row " << row << " not covered";
  }
}

// The map of the function over n variables whose truth-table row r (first variable most
// significant) has the value of bit r of table, checked whole.
void CheckFunction(std::size_t n, std::uint64_t table) {
  // SumOfMinterms gives variable j bit j of its minterm; the map's first variable is the highest bit.
  const auto value = [&](std::uint32_t m) {
    std::uint64_t row = 0;
    for (std::size_t j = 0; j < n; ++j) row |= std::uint64_t{(m >> j) & 1} << (n - 1 - j);
    return ((table >> row) & 1) != 0;
  };
  const TCompiledExpression compiled = CompileChecked(SumOfMinterms(static_cast<int>(n), value));
  const TKarnaughMap map = MakeKarnaughMap(compiled);
  ASSERT_EQ(map.Status, TAnalysisStatus::DONE);
  ASSERT_EQ(map.Variables, Names(static_cast<int>(n)));
  std::vector<bool> values(std::size_t{1} << n);
  for (std::size_t row = 0; row < values.size(); ++row) values[row] = (table >> row) & 1;
  SCOPED_TRACE("n=" + std::to_string(n) + " table=" + std::to_string(table) + " " + map.SumOfProducts.Text);
  CheckLayout(map, values);
  CheckGroups(map, false);
  CheckGroups(map, true);
  // The forms are the analyser's, not a minimisation of the map's own.
  const TBooleanAnalyser analyser;
  EXPECT_EQ(map.SumOfProducts.Text, analyser.MinimiseSumOfProducts(compiled).Text);
  EXPECT_EQ(map.ProductOfSums.Text, analyser.MinimiseProductOfSums(compiled).Text);
}

// Every function of n variables whose number is a multiple of step.
void CheckEveryFunction(std::size_t n, std::uint64_t step) {
  const std::uint64_t functions = std::uint64_t{1} << (std::size_t{1} << n);
  for (std::uint64_t table = 0; table < functions; table += step) {
    CheckFunction(n, table);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(KarnaughMap, EveryFunctionOfOneToThreeVariablesAndEverySeventeenthOfFour) {
  for (std::size_t n = 1; n <= 3; ++n) CheckEveryFunction(n, 1);
  CheckEveryFunction(4, 17);
}

// All 65,536 of four variables take some 20 s in the debug build.
TEST(KarnaughMapSlow, EveryFunctionOfFourVariables) { CheckEveryFunction(4, 1); }

TEST(KarnaughMap, SampledFunctionsOfFiveAndSixVariables) {
  std::mt19937_64 random(23);
  for (const std::size_t n : {std::size_t{5}, std::size_t{6}}) {
    const std::uint64_t mask = n == 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << 32) - 1;
    // Random tables, sparse ones (few large groups), and those of a few structured functions.
    std::vector<std::uint64_t> tables = {0,
                                         mask,
                                         0x6996966996696996 & mask,
                                         0xF0F0F0F0F0F0F0F0 & mask,
                                         0x8000000000000001 & mask,
                                         0x00FF00FF00FF00FF & mask};
    for (int i = 0; i < 150; ++i) {
      const std::uint64_t a = random(), b = random();
      tables.push_back((i % 3 == 0 ? a & b : i % 3 == 1 ? a | b : a) & mask);
    }
    for (const std::uint64_t table : tables) {
      CheckFunction(n, table);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(KarnaughMap, Layouts) {
  struct TCase {
    std::size_t Variables, MapVariables, RowVariables, ColumnVariables, GridRows, GridColumns;
  };
  for (const TCase& row : std::vector<TCase>{{1, 0, 0, 1, 1, 1},
                                             {2, 0, 1, 1, 1, 1},
                                             {3, 0, 1, 2, 1, 1},
                                             {4, 0, 2, 2, 1, 1},
                                             {5, 1, 2, 2, 1, 2},
                                             {6, 2, 2, 2, 2, 2}}) {
    const TKarnaughMap map = MakeKarnaughMap(
        CompileChecked(SumOfMinterms(static_cast<int>(row.Variables), [](std::uint32_t) { return true; })));
    SCOPED_TRACE(row.Variables);
    EXPECT_EQ(map.MapAxis.Variables.size(), row.MapVariables);
    EXPECT_EQ(map.RowAxis.Variables.size(), row.RowVariables);
    EXPECT_EQ(map.ColumnAxis.Variables.size(), row.ColumnVariables);
    EXPECT_EQ(map.GridRows, row.GridRows);
    EXPECT_EQ(map.GridColumns, row.GridColumns);
    // The first variables select the map, the next label the rows, the last the columns.
    std::vector<std::size_t> order = map.MapAxis.Variables;
    order.insert(order.end(), map.RowAxis.Variables.begin(), map.RowAxis.Variables.end());
    order.insert(order.end(), map.ColumnAxis.Variables.begin(), map.ColumnAxis.Variables.end());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  }
  const TKarnaughMap four = MakeKarnaughMap(CompileChecked("a & b & c & d"));
  std::vector<std::string> codes;
  for (std::size_t p = 0; p < 4; ++p) codes.push_back(four.ColumnAxis.CodeText(p));
  EXPECT_EQ(codes, (std::vector<std::string>{"00", "01", "11", "10"}));
  // Row 11 is third, column 10 fourth: the cell of A B C ¬D.
  EXPECT_EQ(four.CellRow(0, 2, 3), 0b1110u);
}

TEST(KarnaughMap, GroupsThatWrap) {
  // ¬B & ¬D: the four corners of a four-variable map, one piece in each, open towards the edges.
  const TKarnaughMap corners = MakeKarnaughMap(CompileChecked("a & b & c & d ^ ¬b & ¬d"));
  ASSERT_EQ(corners.Products.size(), 2u);
  const TKarnaughGroup& wrapped = corners.Products[corners.Products[0].Text == Bytes("¬B & ¬D") ? 0 : 1];
  EXPECT_EQ(wrapped.Text, Bytes("¬B & ¬D"));
  ASSERT_EQ(wrapped.Pieces.size(), 4u);
  for (const TKarnaughPiece& piece : wrapped.Pieces) {
    EXPECT_EQ(piece.Rows, 1u);
    EXPECT_EQ(piece.Columns, 1u);
    EXPECT_NE(piece.OpenTop, piece.OpenBottom);
    EXPECT_NE(piece.OpenLeft, piece.OpenRight);
  }
  // A group over two of six variables' maps is drawn on each of them, closed at the maps' edges.
  const TKarnaughMap six = MakeKarnaughMap(CompileChecked("a & c & d & e & f ^ b & ¬a ^ c & ¬c & d & e & f"));
  ASSERT_EQ(six.Status, TAnalysisStatus::DONE);
  for (const TKarnaughGroup& group : six.Products) {
    std::set<std::size_t> maps;
    for (const TKarnaughPiece& piece : group.Pieces) maps.insert(piece.Map);
    EXPECT_EQ(maps.size(), group.Text == Bytes("¬A & B")       ? 2u
                           : group.Text == "A & C & D & E & F" ? 1u
                                                               : 0u)
        << group.Text;
  }
}

TEST(KarnaughMap, FixedVariablesLimitAndCancel) {
  // Eight variables, two of them fixed: a map of the other six.
  const TCompiledExpression eight = CompileChecked("a & b ^ c & d ^ e & f ^ g & h");
  const TKarnaughMap fixed =
      MakeKarnaughMap(eight, {{"A", true}, {"H", false}}, {"a", "b", "c", "d", "e", "f", "g", "h"});
  ASSERT_EQ(fixed.Status, TAnalysisStatus::DONE);
  EXPECT_EQ(fixed.Variables, (std::vector<std::string>{"b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(fixed.SumOfProducts.Text, "b ^ c & d ^ e & f");
  EXPECT_EQ(fixed.ExpressionIndexes, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
  CheckGroups(fixed, false);
  CheckGroups(fixed, true);

  const TKarnaughMap refused = MakeKarnaughMap(CompileChecked("a ^ b ^ c ^ d ^ e ^ f ^ g"));
  EXPECT_EQ(refused.Status, TAnalysisStatus::REFUSED);
  EXPECT_EQ(refused.Note, "Too many variables for a Karnaugh map: 7 (at most 6)");
  EXPECT_TRUE(refused.Products.empty());
  EXPECT_EQ(MakeKarnaughMap(eight, {{"A", true}}).Status, TAnalysisStatus::REFUSED);

  const std::atomic<bool> cancel{true};
  TAnalysisControl control;
  control.Cancel = &cancel;
  EXPECT_EQ(MakeKarnaughMap(eight, {{"A", true}, {"B", true}}, {}, {}, control).Status,
            TAnalysisStatus::CANCELLED);

  // No free variable at all: one cell.
  const TKarnaughMap none = MakeKarnaughMap(CompileChecked("a & ¬b"), {{"A", true}, {"B", false}});
  ASSERT_EQ(none.Status, TAnalysisStatus::DONE);
  EXPECT_EQ(none.RowCount(), 1u);
  EXPECT_EQ(none.Values, std::vector<bool>{true});
  CheckGroups(none, false);
  CheckGroups(none, true);
}

TEST(KarnaughMap, Text) {
  const std::vector<std::string> spellings = {"a", "door", "b"};
  const TKarnaughMap three = MakeKarnaughMap(CompileChecked("a & ¬door ^ b & door"), {}, spellings);
  EXPECT_EQ(KarnaughMapText(three, false, TTableFormat::TEXT), Bytes(R"(a \ door b  00  01  11  10
         0   0   0   1   0
         1   1   1   1   0

Minimal sum of products: a & ¬door ^ door & b
  a: a & ¬door
  b: door & b

a \ door b  00  01  11  10
         0   .   .   b   .
         1   a   a   b   .
)"));
  EXPECT_EQ(KarnaughMapText(three, true, TTableFormat::MARKDOWN), Bytes(R"(| a \ door b | 00 | 01 | 11 | 10 |
|---|:---:|:---:|:---:|:---:|
| 0 | 0 | 0 | 1 | 0 |
| 1 | 1 | 1 | 1 | 0 |

Minimal product of sums: (a ^ door) & (¬door ^ b)

- a: a ^ door
- b: ¬door ^ b

| a \ door b | 00 | 01 | 11 | 10 |
|---|:---:|:---:|:---:|:---:|
| 0 | a | a | . | b |
| 1 | . | . | . | b |
)"));
  // Five variables: two maps side by side, each under the value that selects it.
  const TKarnaughMap five = MakeKarnaughMap(CompileChecked("a & b & c & d & e"));
  EXPECT_EQ(KarnaughMapText(five, false, TTableFormat::TEXT), R"(A=0                          A=1
B C \ D E  00  01  11  10    B C \ D E  00  01  11  10
       00   0   0   0   0           00   0   0   0   0
       01   0   0   0   0           01   0   0   0   0
       11   0   0   0   0           11   0   0   1   0
       10   0   0   0   0           10   0   0   0   0

Minimal sum of products: A & B & C & D & E
  a: A & B & C & D & E

A=0                          A=1
B C \ D E  00  01  11  10    B C \ D E  00  01  11  10
       00   .   .   .   .           00   .   .   .   .
       01   .   .   .   .           01   .   .   .   .
       11   .   .   .   .           11   .   .   a   .
       10   .   .   .   .           10   .   .   .   .
)");
}

TEST(KarnaughMap, CellText) {
  const TKarnaughMap map = MakeKarnaughMap(CompileChecked("a & ¬b"), {}, {"a", "Bee"});
  EXPECT_EQ(KarnaughCellText(map, 2, false), "Row 2: a=TRUE Bee=FALSE, True (a)");
  EXPECT_EQ(KarnaughCellText(map, 3, false), "Row 3: a=TRUE Bee=TRUE, False");
  // The zeros' cells in the product of sums: a & ¬Bee has the sums a and ¬Bee.
  EXPECT_EQ(KarnaughCellText(map, 0, true), "Row 0: a=FALSE Bee=FALSE, False (a)");
  EXPECT_EQ(KarnaughCellText(map, 1, true), "Row 1: a=FALSE Bee=TRUE, False (a, b)");
  EXPECT_EQ(KarnaughCellText(map, 2, true), "Row 2: a=TRUE Bee=FALSE, True");
}

TEST(TermLists, ShortAndLong) {
  const TTermLists lists = *TermListsText(TTruthTableRows(CompileChecked("a & ¬b ^ c")));
  EXPECT_EQ(lists.Minterms, "Minterms: \u03a3m(1, 3, 4, 5, 7)");
  EXPECT_EQ(lists.Maxterms, "Maxterms: \u03a0M(0, 2, 6)");
  const TTermLists constant = *TermListsText(TTruthTableRows(CompileChecked("a ^ ¬a")));
  EXPECT_EQ(constant.Minterms, "Minterms: \u03a3m(0, 1)");
  EXPECT_EQ(constant.Maxterms, "Maxterms: \u03a0M()");
  // Past the first 64 terms of a list, the count: 12 variables, True in the rows where A is.
  const TTermLists many =
      *TermListsText(TTruthTableRows(CompileChecked("a & (b ^ ¬b) & c ^ a & ¬c ^ "
                                                    "d & e & f & g & h & i & j & k & l & FALSE")));
  std::string expected = "Maxterms: \u03a0M(";
  for (int k = 0; k < 64; ++k) expected += (k ? ", " : "") + std::to_string(k);
  EXPECT_EQ(many.Maxterms, expected + ", \u2026 1984 more, 2048 in all)");
  const std::string tail = ", \u2026 1984 more, 2048 in all)";
  EXPECT_EQ(many.Minterms.substr(many.Minterms.size() - tail.size()), tail);
  EXPECT_EQ(many.Minterms.find("Minterms: \u03a3m(2048, 2049, "), 0u);
  // Too many variables for a table: nothing.
  EXPECT_FALSE(
      TermListsText(TTruthTableRows(CompileChecked("a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&r&s&t&u&v&w&x&y"))));
}

}  // namespace
