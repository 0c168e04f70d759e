// The variables an analysis ranges over, and the values the caller gave the others.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis.h"

namespace analysis {

// The variables of an expression that the analysis ranges over, and the values of the others.
struct TFreeVariables {
  std::vector<std::optional<bool>> Fixed;  // one entry per variable of the expression
  std::vector<std::size_t> Indexes;        // the expression's index of each free variable, in order
  std::vector<std::string> Names;          // the free variables' names

  TFreeVariables(const std::vector<std::string>& variables, const TVariableValues& fixed);
  std::size_t Count() const { return Indexes.size(); }
};

}  // namespace analysis
