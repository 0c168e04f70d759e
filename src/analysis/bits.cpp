// The block evaluation: a compiled expression run on many words of its truth table at once.
#include <algorithm>

#include "bits.h"

namespace analysis {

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

}  // namespace analysis
