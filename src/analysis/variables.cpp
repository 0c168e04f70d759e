// Free and fixed variables, and assignments written as text.
#include "variables.h"

namespace analysis {

TFreeVariables::TFreeVariables(const std::vector<std::string>& variables, const TVariableValues& fixed) {
  Fixed.assign(variables.size(), std::nullopt);
  if (fixed.empty()) {
    // The common case, and the one with 100,000 variables: nothing to look up.
    Indexes.resize(variables.size());
    for (std::size_t i = 0; i < variables.size(); ++i) Indexes[i] = i;
    Names = variables;
    return;
  }
  Fixed.clear();
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const auto found = fixed.find(variables[i]);
    Fixed.push_back(found == fixed.end() ? std::nullopt : std::optional<bool>(found->second));
    if (found != fixed.end()) continue;
    Indexes.push_back(i);
    Names.push_back(variables[i]);
  }
}

}  // namespace analysis

std::string AssignmentText(const std::vector<std::string>& names, const std::vector<bool>& values,
                           const std::vector<bool>& shown) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (!shown.empty() && !shown[i]) continue;
    if (!text.empty()) text += ' ';
    text += names[i];
    text += values[i] ? "=TRUE" : "=FALSE";
  }
  return text;
}
