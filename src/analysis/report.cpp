// The sentences of the analyses' results.
#include "report.h"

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
