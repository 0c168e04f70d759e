// Karnaugh maps: the layout of a function of up to six free variables on a grid in Gray-code order,
// and the terms of its minimal sum of products (on the ones) and minimal product of sums (on the
// zeros) as rectangles on that grid, so that a front end only draws.
//
// The forms are TBooleanAnalyser's own, computed once by MakeKarnaughMap; the cells are the rows of
// TTruthTableRows over the same free variables, numbered alike (row 0 is every free variable FALSE,
// the first free variable changes slowest). Text is std::string of Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis.h"

// The variables along one side of a map, and the order of their values.
struct TKarnaughAxis {
  // Indexes into TKarnaughMap::Variables; the first is the most significant bit of a code.
  std::vector<std::size_t> Variables;
  // The values of the variables at each position, in Gray-code order: {0} for none, {0, 1} for one,
  // {0b00, 0b01, 0b11, 0b10} for two. Neighbouring positions, the last and the first too, differ in
  // one variable.
  std::vector<unsigned> Codes;

  std::size_t Size() const { return Codes.size(); }
  // "00", "01", "11", "10" (or "0", "1"; "" when the axis has no variable).
  std::string CodeText(std::size_t position) const;
};

// One of the maps side by side: the values of the variables that select it. A function of up to four
// free variables has one map; five have two, in a row; six have four, two rows of two, so that every
// map lies beside each map whose selecting values differ in one variable.
struct TKarnaughSubMap {
  unsigned Code = 0;  // the values of TKarnaughMap::MapAxis's variables, first most significant
  std::size_t GridRow = 0;
  std::size_t GridColumn = 0;
};

// A rectangle of cells on one map, inside its edges: rows Row to Row + Rows - 1 and columns Column to
// Column + Columns - 1. A group that wraps around an edge is drawn as the pieces on either side; the
// Open flags say on which sides a piece continues across the map's edge (so it is drawn open there).
struct TKarnaughPiece {
  std::size_t Map = 0;
  std::size_t Row = 0;
  std::size_t Column = 0;
  std::size_t Rows = 1;
  std::size_t Columns = 1;
  bool OpenTop = false;
  bool OpenBottom = false;
  bool OpenLeft = false;
  bool OpenRight = false;
};

// One term of a minimal form on the map: a product covers ones, a sum (of a product of sums) zeros.
struct TKarnaughGroup {
  std::size_t Term = 0;                // index into the form's Terms
  std::string Text;                    // the term alone: "¬A & B" for a product, "A ^ ¬B" for a sum
  std::vector<std::uint64_t> Cells;    // the truth-table rows it covers, ascending
  std::vector<TKarnaughPiece> Pieces;  // together exactly the cells, each cell in one piece
};

// A function's Karnaugh map with both minimal forms on it.
struct TKarnaughMap {
  // The most free variables a map is drawn for.
  static constexpr std::size_t kMaxVariables = 6;

  TAnalysisStatus Status = TAnalysisStatus::DONE;
  std::string Note;  // why REFUSED (KarnaughLimitText in report.h); empty otherwise

  // The free variables, in order of first occurrence (the truth table's columns), in the spellings
  // given to MakeKarnaughMap, and each one's index into the expression's Variables().
  std::vector<std::string> Variables;
  std::vector<std::size_t> ExpressionIndexes;
  // Which variables select a map, which label the rows and which the columns: the first free
  // variables select the map (five: one, six: two), the next label the rows, the last the columns.
  TKarnaughAxis MapAxis;
  TKarnaughAxis RowAxis;
  TKarnaughAxis ColumnAxis;
  std::vector<TKarnaughSubMap> Maps;  // in the order of MapAxis's codes
  std::size_t GridRows = 1;           // the maps' arrangement
  std::size_t GridColumns = 1;

  // The function's value in each truth-table row.
  std::vector<bool> Values;
  // The minimal forms as TBooleanAnalyser gives them (texts in the given spellings), and their
  // terms on the map, one group per term in the form's order.
  TMinimalForm SumOfProducts;
  TMinimalForm ProductOfSums;
  std::vector<TKarnaughGroup> Products;  // on the ones
  std::vector<TKarnaughGroup> Sums;      // on the zeros

  std::size_t FreeVariables() const { return Variables.size(); }
  std::uint64_t RowCount() const { return std::uint64_t{1} << Variables.size(); }
  // The truth-table row of the cell at row and column of map.
  std::uint64_t CellRow(std::size_t map, std::size_t row, std::size_t column) const;
  // The values of the free variables in a truth-table row, in Variables order.
  std::vector<bool> Assignment(std::uint64_t row) const;
  // The groups of one form.
  const std::vector<TKarnaughGroup>& Groups(bool productOfSums) const {
    return productOfSums ? Sums : Products;
  }
};

// The map of expression over its variables not in fixed, with both minimal forms. spellings are
// the names of the expression's variables as they are to be shown (DisplayNames in report.h), in
// Variables() order; Variables() itself when empty. REFUSED when more than kMaxVariables are free;
// CANCELLED when control cancels.
TKarnaughMap MakeKarnaughMap(const TCompiledExpression& expression, const TVariableValues& fixed = {},
                             const std::vector<std::string>& spellings = {},
                             const TBooleanAnalyser& analyser = {}, const TAnalysisControl& control = {});

// The letter that names the i-th term of a form on a map: a to z, then A to Z.
char KarnaughGroupLetter(std::size_t term);
// "A B": the names of an axis's variables, first first; empty for an axis without one.
std::string KarnaughAxisNames(const TKarnaughMap& map, const TKarnaughAxis& axis);
// "A=0 B=1": the values that select a map; empty for a lone map.
std::string KarnaughMapLabel(const TKarnaughMap& map, std::size_t subMap);

// The map as text: TEXT for a terminal or a pipe, MARKDOWN for a document (CSV is taken as TEXT).
// First the map of ones and zeros, then the form's line (MinimalFormText), each term named by a
// letter (a, b, ..., z, A, ..., Z), and the map again with each cell showing the letters of the
// terms that cover it ("." where none does).
std::string KarnaughMapText(const TKarnaughMap& map, bool productOfSums, TTableFormat format);
