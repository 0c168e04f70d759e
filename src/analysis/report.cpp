// The sentences of the analyses' results.
#include "report.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <unordered_set>

namespace {

// "A=TRUE B=FALSE" for the variables not fixed.
std::string FreeAssignment(const std::vector<std::string>& names, const std::vector<bool>& values,
                           const std::vector<bool>& fixed) {
  std::vector<bool> shown(names.size(), true);
  for (std::size_t i = 0; i < fixed.size() && i < shown.size(); ++i) shown[i] = !fixed[i];
  return AssignmentText(names, values, shown);
}

// "; True when A=TRUE B=FALSE", or nothing when no variable is free to name.
std::string When(std::string_view value, const std::string& assignment) {
  if (assignment.empty()) return {};
  std::string text = "; ";
  text += value;
  text += " when ";
  text += assignment;
  return text;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Calls onRun(start, length) for each run of letters of text, in order.
template <typename TOnRun>
void ForEachLetterRun(std::string_view text, TOnRun onRun) {
  for (std::size_t at = 0; at < text.size();) {
    if (!IsLetter(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsLetter(text[end])) ++end;
    onRun(at, end - at);
    at = end;
  }
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string Rows(std::uint64_t rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

// "in all 8 rows", or "in its only row" for an expression with no free variable.
std::string InAll(std::uint64_t rows) { return rows == 1 ? "in its only row" : "in all " + Rows(rows); }

}  // namespace

std::string_view TableWord(bool value) { return value ? "TRUE" : "FALSE"; }

std::string ClassificationText(const TClassification& found) {
  std::string line;
  switch (found.Class) {
    case TFunctionClass::TAUTOLOGY:
      line =
          found.Counted ? "Tautology: True " + InAll(found.Rows) : "Tautology: True under every assignment";
      break;
    case TFunctionClass::CONTRADICTION:
      line = found.Counted ? "Contradiction: False " + InAll(found.Rows)
                           : "Contradiction: False under every assignment";
      break;
    case TFunctionClass::SATISFIABLE:
      line = found.Counted
                 ? "Satisfiable: True in " + std::to_string(found.TrueRows) + " of " + Rows(found.Rows)
                 : "Satisfiable";
      break;
  }
  // A tautology or a contradiction has the same value everywhere: an assignment adds nothing.
  if (found.Class != TFunctionClass::SATISFIABLE) return line;
  std::string witnesses;
  if (found.TrueWitness)
    witnesses += When("True", FreeAssignment(found.Variables, *found.TrueWitness, found.Fixed));
  if (found.FalseWitness)
    witnesses += When("False", FreeAssignment(found.Variables, *found.FalseWitness, found.Fixed));
  // Uncounted, "Satisfiable: True when ...; False when ...".
  if (!found.Counted && !witnesses.empty()) witnesses[0] = ':';
  return line + witnesses;
}

std::string EquivalenceText(const TEquivalence& found, std::string_view left, std::string_view right) {
  if (found.Equivalent) return "Equivalent";
  std::string line = "Not equivalent: ";
  line += left;
  line += " is " + BoolToStr(found.LeftValue) + " and ";
  line += right;
  line += " is " + BoolToStr(found.RightValue);
  const std::string assignment = FreeAssignment(found.Variables, found.Assignment, found.Fixed);
  if (!assignment.empty()) line += " when " + assignment;
  return line;
}

std::string MinimalFormText(const TMinimalForm& form, bool productOfSums) {
  const char* label =
      form.ProvenMinimal
          ? (productOfSums ? "Minimal product of sums" : "Minimal sum of products")
          : (productOfSums ? "Product of sums, not proven minimal" : "Sum of products, not proven minimal");
  return label + (": " + form.Text);
}

std::string TableLimitText(std::size_t columns) {
  return "Too many variables for a truth table: " + std::to_string(columns) + " (at most " +
         std::to_string(TTruthTableRows::kMaxVariables) + ")";
}

std::string KarnaughLimitText(std::size_t variables) {
  return "Too many variables for a Karnaugh map: " + std::to_string(variables) + " (at most " +
         std::to_string(TKarnaughMap::kMaxVariables) + ")";
}

std::string KarnaughCellText(const TKarnaughMap& map, std::uint64_t row, bool productOfSums) {
  std::string text = "Row " + std::to_string(row);
  const std::string assignment = AssignmentText(map.Variables, map.Assignment(row));
  if (!assignment.empty()) text += ": " + assignment;
  text += ", " + BoolToStr(row < map.Values.size() && map.Values[row]);
  std::string letters;
  const std::vector<TKarnaughGroup>& groups = map.Groups(productOfSums);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!std::binary_search(groups[i].Cells.begin(), groups[i].Cells.end(), row)) continue;
    if (!letters.empty()) letters += ", ";
    letters += KarnaughGroupLetter(i);
  }
  return letters.empty() ? text : text + " (" + letters + ")";
}

std::optional<TTermLists> TermListsText(const TTruthTableRows& rows, const TAnalysisControl& control) {
  if (!rows.Fits()) return std::nullopt;
  // "Σm(" and "ΠM(" in UTF-8.
  std::string lists[2] = {"Maxterms: \xCE\xA0M(", "Minterms: \xCE\xA3m("};
  std::uint64_t counts[2] = {0, 0};
  constexpr std::size_t kWordsAtOnce = 4096;
  const std::uint64_t words = (rows.RowCount() + 63) / 64;
  for (std::uint64_t first = 0; first < words; first += kWordsAtOnce) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kWordsAtOnce, words - first));
    const std::optional<std::vector<std::uint64_t>> values = rows.ValueWords(first, count, control);
    if (!values) return std::nullopt;
    for (std::size_t w = 0; w < count; ++w) {
      const std::uint64_t base = (first + w) * 64;
      const std::uint64_t end = std::min<std::uint64_t>(64, rows.RowCount() - base);
      const std::uint64_t word = (*values)[w];
      const std::uint64_t valid = end == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
      // Past the first rows of each list only the counts change.
      if (counts[0] >= kMostListedTerms && counts[1] >= kMostListedTerms) {
        counts[1] += static_cast<std::uint64_t>(std::popcount(word & valid));
        counts[0] += static_cast<std::uint64_t>(std::popcount(~word & valid));
        continue;
      }
      for (std::uint64_t k = 0; k < end; ++k) {
        const bool value = (word >> k) & 1;
        if (counts[value] < kMostListedTerms) {
          if (counts[value] > 0) lists[value] += ", ";
          lists[value] += std::to_string(base + k);
        }
        ++counts[value];
      }
    }
  }
  for (const bool value : {false, true}) {
    if (counts[value] > kMostListedTerms) {
      // ", … 4032 more, 4096 in all".
      lists[value] += ", \xE2\x80\xA6 " + std::to_string(counts[value] - kMostListedTerms) + " more, " +
                      std::to_string(counts[value]) + " in all";
    }
    lists[value] += ')';
  }
  return TTermLists{lists[1], lists[0]};
}

namespace {

// The names as a set of those seen so far finds them: for a text other than the one compiled.
std::vector<std::string> DisplayNamesByLookup(std::string_view text, const TCompiledExpression& expression) {
  const std::vector<std::string>& variables = expression.Variables();
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;  // upper-cased
  bool inOrder = true;
  // The evaluator numbers its variables in order of first occurrence: the i-th new name of the text
  // that is not a constant is variable i.
  ForEachLetterRun(text, [&](std::size_t start, std::size_t length) {
    const std::string_view run = text.substr(start, length);
    const std::string upper = Upper(run);
    if (!inOrder || upper == "TRUE" || upper == "FALSE" || seen.count(upper)) return;
    if (names.size() >= variables.size() || variables[names.size()] != upper) {
      inOrder = false;
      return;
    }
    seen.insert(upper);
    names.emplace_back(run);
  });
  return inOrder && names.size() == variables.size() ? names : variables;
}

}  // namespace

std::vector<std::string> DisplayNames(std::string_view text, const TCompiledExpression& expression) {
  const std::vector<std::string>& variables = expression.Variables();
  const std::vector<TCompiledExpression::TStep>& steps = expression.Steps();
  std::vector<std::string> names(variables.size());
  std::size_t named = 0;
  std::size_t step = 0;
  bool inOrder = true;
  // The program keeps the operands in the order written: the k-th run of letters that is not a
  // constant is the k-th variable the program pushes, its first run the one that names it. No name
  // is looked up, however many there are.
  auto sameLetters = [](std::string_view run, const std::string& upper) {
    if (run.size() != upper.size()) return false;
    for (std::size_t i = 0; i < run.size(); ++i) {
      const char c = run[i];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
    }
    return true;
  };
  ForEachLetterRun(text, [&](std::size_t start, std::size_t length) {
    if (!inOrder) return;
    const std::string_view run = text.substr(start, length);
    if (length <= 5) {
      const std::string upper = Upper(run);
      if (upper == "TRUE" || upper == "FALSE") return;
    }
    while (step < steps.size() && steps[step].Op != TCompiledExpression::TOp::PUSHVAR) ++step;
    if (step == steps.size()) {
      inOrder = false;
      return;
    }
    const std::uint32_t variable = steps[step++].Operand;
    if (!sameLetters(run, variables[variable])) {
      inOrder = false;
      return;
    }
    // Variables are numbered in order of first occurrence: a new one is the next number.
    if (variable == named) {
      names[named++] = std::string(run);
    } else if (variable > named) {
      inOrder = false;
    }
  });
  while (step < steps.size() && steps[step].Op != TCompiledExpression::TOp::PUSHVAR) ++step;
  if (inOrder && named == variables.size() && step == steps.size()) return names;
  return DisplayNamesByLookup(text, expression);
}

std::string Respelled(std::string_view text, const std::vector<std::string>& names,
                      const std::vector<std::string>& spellings) {
  // Expressions may have a great many variables: the names are looked up, not searched.
  std::unordered_map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < names.size() && i < spellings.size(); ++i) index.emplace(names[i], i);
  std::string respelled(text);
  ForEachLetterRun(text, [&](std::size_t start, std::size_t length) {
    const auto found = index.find(text.substr(start, length));
    if (found != index.end() && spellings[found->second].size() == length)
      respelled.replace(start, length, spellings[found->second]);
  });
  return respelled;
}

void RespellVariables(TEquivalence& found, const std::vector<std::string>& leftSpellings,
                      const TCompiledExpression& right, const std::vector<std::string>& rightSpellings) {
  const std::size_t leftCount = std::min(leftSpellings.size(), found.Variables.size());
  std::copy(leftSpellings.begin(), leftSpellings.begin() + static_cast<std::ptrdiff_t>(leftCount),
            found.Variables.begin());
  if (found.Variables.size() == leftCount) return;
  std::unordered_map<std::string_view, std::size_t> rightIndex;
  for (std::size_t i = 0; i < right.Variables().size() && i < rightSpellings.size(); ++i)
    rightIndex.emplace(right.Variables()[i], i);
  for (auto name = found.Variables.begin() + static_cast<std::ptrdiff_t>(leftCount);
       name != found.Variables.end(); ++name) {
    if (const auto at = rightIndex.find(*name); at != rightIndex.end()) *name = rightSpellings[at->second];
  }
}
