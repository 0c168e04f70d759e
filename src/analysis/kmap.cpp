// Karnaugh maps: the layout, the minimal forms' terms as rectangles, and the map as text.
#include "kmap.h"

#include <algorithm>
#include <functional>

#include "report.h"

namespace {

constexpr char kNotSign = '\xAC';

TKarnaughAxis Axis(std::size_t first, std::size_t count) {
  TKarnaughAxis axis;
  for (std::size_t k = 0; k < count; ++k) axis.Variables.push_back(first + k);
  if (count == 0) axis.Codes = {0};
  if (count == 1) axis.Codes = {0, 1};
  if (count == 2) axis.Codes = {0b00, 0b01, 0b11, 0b10};
  return axis;
}

// The positions of an axis whose codes agree with the term's values on the axis's variables, as a
// run that may wrap past the last position: its first position and its length. care and value hold
// a bit per free variable, the first variable in the highest bit of n.
struct TRun {
  std::size_t Start = 0;
  std::size_t Length = 0;
};

bool Matches(const TKarnaughAxis& axis, std::size_t position, std::uint64_t care, std::uint64_t value,
             std::size_t n) {
  const unsigned code = axis.Codes[position];
  const std::size_t k = axis.Variables.size();
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t bit = n - 1 - axis.Variables[i];
    if (!((care >> bit) & 1)) continue;
    if (((code >> (k - 1 - i)) & 1) != ((value >> bit) & 1)) return false;
  }
  return true;
}

TRun MatchingRun(const TKarnaughAxis& axis, std::uint64_t care, std::uint64_t value, std::size_t n) {
  const std::size_t size = axis.Size();
  std::vector<bool> in(size);
  TRun run;
  for (std::size_t p = 0; p < size; ++p) {
    in[p] = Matches(axis, p, care, value, n);
    run.Length += in[p];
  }
  // A subcube of a Gray-coded axis is a run of neighbouring positions, the last and the first being
  // neighbours: it starts where the position before it is outside.
  if (run.Length < size) {
    for (std::size_t p = 0; p < size; ++p) {
      if (in[p] && !in[(p + size - 1) % size]) run.Start = p;
    }
  }
  return run;
}

// The parts of a run inside the axis: one, or two when it wraps past the end, with whether each
// continues across the axis's start (open before) or its end (open after).
struct TSegment {
  std::size_t Start = 0;
  std::size_t Length = 0;
  bool OpenBefore = false;
  bool OpenAfter = false;
};

std::vector<TSegment> Segments(const TRun& run, std::size_t size) {
  if (run.Start + run.Length <= size) return {{run.Start, run.Length, false, false}};
  return {{0, run.Start + run.Length - size, true, false}, {run.Start, size - run.Start, false, true}};
}

std::string TermText(const std::vector<TLiteral>& term, bool productOfSums,
                     const std::vector<std::string>& names) {
  if (term.empty()) return productOfSums ? "FALSE" : "TRUE";
  std::string text;
  for (const TLiteral& literal : term) {
    if (!text.empty()) text += productOfSums ? " ^ " : " & ";
    if (literal.Negated) text += kNotSign;
    text += names[literal.Variable];
  }
  return text;
}

std::vector<TKarnaughGroup> Groups(const TKarnaughMap& map, const TMinimalForm& form, bool productOfSums,
                                   const std::vector<std::string>& names) {
  const std::size_t n = map.FreeVariables();
  std::vector<std::size_t> freeIndex(names.size(), 0);
  for (std::size_t i = 0; i < n; ++i) freeIndex[map.ExpressionIndexes[i]] = i;
  std::vector<TKarnaughGroup> groups;
  for (std::size_t t = 0; t < form.Terms.size(); ++t) {
    TKarnaughGroup group;
    group.Term = t;
    group.Text = TermText(form.Terms[t], productOfSums, names);
    // The cells a product covers are where it is True; those a sum covers, where it is False.
    std::uint64_t care = 0;
    std::uint64_t value = 0;
    for (const TLiteral& literal : form.Terms[t]) {
      const std::size_t bit = n - 1 - freeIndex[literal.Variable];
      care |= std::uint64_t{1} << bit;
      if (literal.Negated == productOfSums) value |= std::uint64_t{1} << bit;
    }
    for (std::uint64_t row = 0; row < map.RowCount(); ++row) {
      if ((row & care) == value) group.Cells.push_back(row);
    }
    const TRun rows = MatchingRun(map.RowAxis, care, value, n);
    const TRun columns = MatchingRun(map.ColumnAxis, care, value, n);
    for (std::size_t m = 0; m < map.Maps.size(); ++m) {
      if (!Matches(map.MapAxis, m, care, value, n)) continue;
      for (const TSegment& r : Segments(rows, map.RowAxis.Size())) {
        for (const TSegment& c : Segments(columns, map.ColumnAxis.Size())) {
          group.Pieces.push_back({m, r.Start, c.Start, r.Length, c.Length, r.OpenBefore, r.OpenAfter,
                                  c.OpenBefore, c.OpenAfter});
        }
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::string Padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

// The lines of one map, each cell's text given by cell(row of the truth table). Aligned text: a
// corner "A B \ C D", the column codes, then a row code and the cells per line. Markdown: a table.
std::vector<std::string> MapLines(const TKarnaughMap& map, std::size_t m, bool markdown,
                                  const std::function<std::string(std::uint64_t)>& cell) {
  const std::string rowNames = KarnaughAxisNames(map, map.RowAxis);
  const std::string columnNames = KarnaughAxisNames(map, map.ColumnAxis);
  const std::string corner = rowNames.empty() ? columnNames : rowNames + " \\ " + columnNames;
  std::vector<std::string> lines;
  if (markdown) {
    std::string header = "| " + corner + " |";
    std::string rule = "|---|";
    for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c) {
      header.append(" ").append(map.ColumnAxis.CodeText(c)).append(" |");
      rule += ":---:|";
    }
    lines.push_back(header);
    lines.push_back(rule);
    for (std::size_t r = 0; r < map.RowAxis.Size(); ++r) {
      std::string line = "| " + map.RowAxis.CodeText(r) + " |";
      for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c)
        line.append(" ").append(cell(map.CellRow(m, r, c))).append(" |");
      lines.push_back(line);
    }
    return lines;
  }
  std::size_t width = map.ColumnAxis.CodeText(0).size();
  for (std::size_t r = 0; r < map.RowAxis.Size(); ++r) {
    for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c)
      width = std::max(width, cell(map.CellRow(m, r, c)).size());
  }
  std::string header = corner;
  for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c)
    header += "  " + Padded(map.ColumnAxis.CodeText(c), width, true);
  lines.push_back(header);
  for (std::size_t r = 0; r < map.RowAxis.Size(); ++r) {
    std::string line = Padded(map.RowAxis.CodeText(r), corner.size(), true);
    for (std::size_t c = 0; c < map.ColumnAxis.Size(); ++c)
      line += "  " + Padded(cell(map.CellRow(m, r, c)), width, true);
    lines.push_back(line);
  }
  return lines;
}

// Every map, each under its label: side by side as the grid places them (text), or one after
// another (Markdown).
void AppendMaps(std::string& text, const TKarnaughMap& map, bool markdown,
                const std::function<std::string(std::uint64_t)>& cell) {
  if (markdown) {
    for (std::size_t m = 0; m < map.Maps.size(); ++m) {
      if (m > 0) text += "\n";
      if (map.Maps.size() > 1) text += KarnaughMapLabel(map, m) + ":\n\n";
      for (const std::string& line : MapLines(map, m, true, cell)) text += line + "\n";
    }
    return;
  }
  for (std::size_t gridRow = 0; gridRow < map.GridRows; ++gridRow) {
    std::vector<std::vector<std::string>> blocks;
    std::size_t width = 0;
    for (std::size_t gridColumn = 0; gridColumn < map.GridColumns; ++gridColumn) {
      const auto at = std::find_if(map.Maps.begin(), map.Maps.end(), [&](const TKarnaughSubMap& sub) {
        return sub.GridRow == gridRow && sub.GridColumn == gridColumn;
      });
      if (at == map.Maps.end()) continue;
      const std::size_t m = static_cast<std::size_t>(at - map.Maps.begin());
      std::vector<std::string> block;
      if (map.Maps.size() > 1) block.push_back(KarnaughMapLabel(map, m));
      for (std::string& line : MapLines(map, m, false, cell)) block.push_back(std::move(line));
      for (const std::string& line : block) width = std::max(width, line.size());
      blocks.push_back(std::move(block));
    }
    if (gridRow > 0) text += "\n";
    for (std::size_t line = 0; line < blocks.front().size(); ++line) {
      std::string joined;
      for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0) joined += "    ";
        joined += b + 1 < blocks.size() ? Padded(blocks[b][line], width, false) : blocks[b][line];
      }
      text += joined + "\n";
    }
  }
}

}  // namespace

char KarnaughGroupLetter(std::size_t term) {
  return term < 26 ? static_cast<char>('a' + term) : static_cast<char>('A' + (term - 26) % 26);
}

std::string KarnaughAxisNames(const TKarnaughMap& map, const TKarnaughAxis& axis) {
  std::string text;
  for (const std::size_t v : axis.Variables) {
    if (!text.empty()) text += ' ';
    text += map.Variables[v];
  }
  return text;
}

std::string KarnaughMapLabel(const TKarnaughMap& map, std::size_t subMap) {
  std::string label;
  const std::size_t k = map.MapAxis.Variables.size();
  for (std::size_t i = 0; i < k; ++i) {
    if (!label.empty()) label += ' ';
    label += map.Variables[map.MapAxis.Variables[i]];
    label += ((map.MapAxis.Codes[subMap] >> (k - 1 - i)) & 1) ? "=1" : "=0";
  }
  return label;
}

std::string TKarnaughAxis::CodeText(std::size_t position) const {
  std::string text;
  for (std::size_t i = Variables.size(); i-- > 0;) text += ((Codes[position] >> i) & 1) ? '1' : '0';
  return text;
}

std::uint64_t TKarnaughMap::CellRow(std::size_t map, std::size_t row, std::size_t column) const {
  const std::size_t columnBits = ColumnAxis.Variables.size();
  const std::size_t rowBits = RowAxis.Variables.size();
  return (std::uint64_t{MapAxis.Codes[map]} << (rowBits + columnBits)) |
         (std::uint64_t{RowAxis.Codes[row]} << columnBits) | ColumnAxis.Codes[column];
}

std::vector<bool> TKarnaughMap::Assignment(std::uint64_t row) const {
  const std::size_t n = Variables.size();
  std::vector<bool> values(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = (row >> (n - 1 - i)) & 1;
  return values;
}

TKarnaughMap MakeKarnaughMap(const TCompiledExpression& expression, const TVariableValues& fixed,
                             const std::vector<std::string>& spellings, const TBooleanAnalyser& analyser,
                             const TAnalysisControl& control) {
  TKarnaughMap map;
  const std::vector<std::string>& variables = expression.Variables();
  const std::vector<std::string>& names = spellings.size() == variables.size() ? spellings : variables;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (fixed.count(variables[i])) continue;
    map.ExpressionIndexes.push_back(i);
    map.Variables.push_back(names[i]);
  }
  const std::size_t n = map.Variables.size();
  if (n > TKarnaughMap::kMaxVariables) {
    map.Status = TAnalysisStatus::REFUSED;
    map.Note = KarnaughLimitText(n);
    return map;
  }
  // Five and six variables: the first one or two select the map; then half the others label the
  // rows and the rest (one more of an odd number) the columns.
  const std::size_t mapVariables = n > 4 ? n - 4 : 0;
  const std::size_t columnVariables = (n - mapVariables + 1) / 2;
  const std::size_t rowVariables = n - mapVariables - columnVariables;
  map.MapAxis = Axis(0, mapVariables);
  map.RowAxis = Axis(mapVariables, rowVariables);
  map.ColumnAxis = Axis(mapVariables + rowVariables, columnVariables);
  for (std::size_t m = 0; m < map.MapAxis.Size(); ++m) {
    const unsigned code = map.MapAxis.Codes[m];
    // Six variables: the first selecting variable picks the grid's row, the second its column, so
    // that maps one value apart are neighbours; five: two maps in a row.
    TKarnaughSubMap sub;
    sub.Code = code;
    sub.GridRow = mapVariables == 2 ? (code >> 1) & 1 : 0;
    sub.GridColumn = mapVariables == 2 ? code & 1 : code;
    map.Maps.push_back(sub);
  }
  map.GridRows = mapVariables == 2 ? 2 : 1;
  map.GridColumns = mapVariables == 0 ? 1 : 2;

  const TTruthTableRows rows(expression, fixed);
  const std::optional<std::vector<std::uint64_t>> words = rows.ValueWords(0, 1, control);
  if (!words) {
    map.Status = TAnalysisStatus::CANCELLED;
    return map;
  }
  for (std::uint64_t row = 0; row < map.RowCount(); ++row) map.Values.push_back(((*words)[0] >> row) & 1);

  map.SumOfProducts = analyser.MinimiseSumOfProducts(expression, fixed, control);
  if (map.SumOfProducts.Status == TAnalysisStatus::DONE)
    map.ProductOfSums = analyser.MinimiseProductOfSums(expression, fixed, control);
  if (map.SumOfProducts.Status != TAnalysisStatus::DONE ||
      map.ProductOfSums.Status != TAnalysisStatus::DONE) {
    map.Status = TAnalysisStatus::CANCELLED;
    return map;
  }
  map.SumOfProducts.Text = Respelled(map.SumOfProducts.Text, variables, names);
  map.ProductOfSums.Text = Respelled(map.ProductOfSums.Text, variables, names);
  map.Products = Groups(map, map.SumOfProducts, false, names);
  map.Sums = Groups(map, map.ProductOfSums, true, names);
  return map;
}

std::string KarnaughMapText(const TKarnaughMap& map, bool productOfSums, TTableFormat format) {
  const bool markdown = format == TTableFormat::MARKDOWN;
  std::string text;
  AppendMaps(text, map, markdown,
             [&](std::uint64_t row) { return std::string(map.Values[row] ? "1" : "0"); });
  const TMinimalForm& form = productOfSums ? map.ProductOfSums : map.SumOfProducts;
  const std::vector<TKarnaughGroup>& groups = map.Groups(productOfSums);
  text.append("\n").append(MinimalFormText(form, productOfSums)).append("\n");
  if (!form.Note.empty()) text += form.Note + "\n";
  if (groups.empty()) return text;
  if (markdown) text += "\n";
  std::vector<std::string> marks(map.RowCount());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    text += markdown ? "- " : "  ";
    text += KarnaughGroupLetter(g);
    text += ": " + groups[g].Text + "\n";
    for (const std::uint64_t row : groups[g].Cells) marks[row] += KarnaughGroupLetter(g);
  }
  text += "\n";
  AppendMaps(text, map, markdown, [&](std::uint64_t row) { return marks[row].empty() ? "." : marks[row]; });
  return text;
}
