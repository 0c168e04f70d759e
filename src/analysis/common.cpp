// What the analyses share: polling the caller's hooks, free variables, functions as bit sets.
#include <algorithm>

#include "internal.h"

namespace analysis {

void TPoller::Stage(std::string name, double fraction) {
  fStage = std::move(name);
  if (fControl.OnProgress) {
    fControl.OnProgress(fStage, fraction);
    fLastReport = std::chrono::steady_clock::now();
  }
}

bool TPoller::Stop(double fraction) {
  if (fStopped) return true;
  if (fControl.Cancelled()) {
    fStopped = true;
    return true;
  }
  // The clock is read now and then only: Stop runs in the innermost loops.
  if (fControl.OnProgress && (++fCalls & 63) == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now - fLastReport >= std::chrono::milliseconds(50)) {
      fLastReport = now;
      fControl.OnProgress(fStage, fraction);
    }
  }
  return false;
}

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

std::optional<TBits> FunctionBits(const TCompiledExpression& expression, const TFreeVariables& free,
                                  TPoller& poller) {
  using TOp = TCompiledExpression::TOp;
  const std::vector<TCompiledExpression::TStep>& steps = expression.Steps();
  const std::size_t n = free.Count();
  const std::size_t words = WordCount(n);
  std::size_t depth = 0, deepest = 1;
  for (const TCompiledExpression::TStep& step : steps) {
    if (step.Op == TOp::PUSHVAR || step.Op == TOp::PUSHCONST) {
      deepest = std::max(deepest, ++depth);
    } else if (step.Op != TOp::NOT) {
      --depth;
    }
  }
  // The program runs on a block of words at a time, each step on the whole block: one pass over
  // the program then does the work of many, and the loops over a block vectorise. The operand
  // stack is kept to about a megabyte however deep the expression nests.
  constexpr std::size_t kStackWords = std::size_t{1} << 17;
  const std::size_t block =
      std::clamp<std::size_t>(kStackWords / deepest, 1, std::min<std::size_t>(words, 256));
  // The lanes a variable may take in a block: FALSE, TRUE, the six low variables' patterns, and one
  // block of its own for each free variable from the seventh on.
  const std::size_t high = n > 6 ? n - 6 : 0;
  std::vector<std::uint64_t> lanes((8 + high) * block, 0);
  std::fill_n(lanes.begin() + static_cast<std::ptrdiff_t>(block), block, ~std::uint64_t{0});
  for (std::size_t j = 0; j < 6; ++j)
    std::fill_n(lanes.begin() + static_cast<std::ptrdiff_t>((2 + j) * block), block, kLowBitLanes[j]);
  std::vector<std::size_t> laneOf(free.Fixed.size());  // each variable's lane, by its first word
  for (std::size_t i = 0; i < free.Fixed.size(); ++i) {
    if (free.Fixed[i]) laneOf[i] = *free.Fixed[i] ? block : 0;
  }
  for (std::size_t j = 0; j < n; ++j) laneOf[free.Indexes[j]] = (2 + j) * block;
  std::vector<std::uint64_t> stack(deepest * block);
  TBits bits(words);
  for (std::size_t first = 0; first < words; first += block) {
    const std::size_t count = std::min(block, words - first);
    for (std::size_t j = 6; j < n; ++j) {
      std::uint64_t* lane = lanes.data() + (2 + j) * block;
      for (std::size_t w = 0; w < count; ++w) lane[w] = ((first + w) >> (j - 6)) & 1 ? ~std::uint64_t{0} : 0;
    }
    std::uint64_t* top = stack.data();  // the block past the top operand
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if ((s & 4095) == 0 && poller.Stop(static_cast<double>(first) / static_cast<double>(words)))
        return std::nullopt;
      const TCompiledExpression::TStep& step = steps[s];
      switch (step.Op) {
        case TOp::PUSHVAR:
          std::copy_n(lanes.data() + laneOf[step.Operand], count, top);
          top += block;
          break;
        case TOp::PUSHCONST:
          std::fill_n(top, count, step.Operand ? ~std::uint64_t{0} : 0);
          top += block;
          break;
        case TOp::NOT: {
          std::uint64_t* operand = top - block;
          for (std::size_t w = 0; w < count; ++w) operand[w] = ~operand[w];
          break;
        }
        case TOp::AND:
        case TOp::OR: {
          top -= block;
          std::uint64_t* left = top - block;
          if (step.Op == TOp::AND) {
            for (std::size_t w = 0; w < count; ++w) left[w] &= top[w];
          } else {
            for (std::size_t w = 0; w < count; ++w) left[w] |= top[w];
          }
          break;
        }
      }
    }
    std::copy_n(stack.data(), count, bits.begin() + static_cast<std::ptrdiff_t>(first));
  }
  bits[0] &= UsedBits(n);
  return bits;
}

TBits Complement(const TBits& bits, std::size_t variables) {
  TBits complement(bits.size());
  for (std::size_t w = 0; w < bits.size(); ++w) complement[w] = ~bits[w];
  complement[0] &= UsedBits(variables);
  return complement;
}

bool CubeInside(TCube cube, const TBits& bits, std::size_t variables) {
  // The cube's minterms in a word: the low six variables' part as a lane pattern.
  std::uint64_t pattern = UsedBits(variables);
  for (std::size_t j = 0; j < 6 && j < variables; ++j) {
    if (!((cube.Care >> j) & 1)) continue;
    pattern &= (cube.Value >> j) & 1 ? kLowBitLanes[j] : ~kLowBitLanes[j];
  }
  if (variables <= 6) return (bits[0] & pattern) == pattern;
  // The words whose number agrees with the cube on the variables from 6 up.
  const std::uint32_t care = cube.Care >> 6;
  const std::uint32_t value = cube.Value >> 6;
  const std::uint32_t freeWords = ~care & static_cast<std::uint32_t>(WordCount(variables) - 1);
  // Every subset of freeWords, added to value.
  std::uint32_t subset = 0;
  do {
    if ((bits[value | subset] & pattern) != pattern) return false;
    subset = (subset - freeWords) & freeWords;
  } while (subset != 0);
  return true;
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
