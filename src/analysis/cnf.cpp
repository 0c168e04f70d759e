// The Tseitin encoding of compiled programs, linear in their length: chains of AND gathered into
// one gate, OR as AND with the inputs and the output negated, constants folded as the gates close,
// exclusive ORs recognised and merged; then a goal's clauses, each gate in the directions used.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <tuple>
#include <unordered_map>

#include "cnf.h"

namespace analysis {

namespace {

bool ByVariable(int a, int b) { return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a < b; }

}  // namespace

std::optional<int> TEncoder::Encode(const TCompiledExpression& expression, const std::vector<int>& inputs,
                                    TPoller& poller) {
  using TOp = TCompiledExpression::TOp;
  std::vector<TItem> stack;
  const std::vector<TCompiledExpression::TStep>& steps = expression.Steps();
  for (std::size_t s = 0; s < steps.size(); ++s) {
    if ((s & 4095) == 0 && poller.Stop(static_cast<double>(s) / static_cast<double>(steps.size())))
      return std::nullopt;
    const TCompiledExpression::TStep& step = steps[s];
    switch (step.Op) {
      case TOp::PUSHVAR:
        stack.push_back({inputs[step.Operand], -1, false});
        break;
      case TOp::PUSHCONST:
        stack.push_back({step.Operand ? kTrue : -kTrue, -1, false});
        break;
      case TOp::NOT:
        Negate(stack.back());
        break;
      case TOp::AND:
      case TOp::OR: {
        TItem right = stack.back();
        stack.pop_back();
        TItem left = stack.back();
        stack.pop_back();
        const bool isOr = step.Op == TOp::OR;
        if (isOr) {
          Negate(left);
          Negate(right);
        }
        TItem gate = And(left, right);
        if (isOr) Negate(gate);
        stack.push_back(gate);
        break;
      }
    }
  }
  return Finish(stack.back());
}

void TEncoder::Negate(TItem& item) {
  if (item.Node < 0) {
    item.Literal = -item.Literal;
  } else {
    item.Negated = !item.Negated;
  }
}

int TEncoder::NewNode() {
  if (!fFreeNodes.empty()) {
    const int node = fFreeNodes.back();
    fFreeNodes.pop_back();
    return node;
  }
  fNodes.emplace_back();
  return static_cast<int>(fNodes.size() - 1);
}

bool TEncoder::IsXor(int node) const {
  const std::vector<int>& inputs = fNodes[static_cast<std::size_t>(node)];
  return inputs.size() == 2 && std::abs(inputs[0]) != std::abs(inputs[1]) &&
         XorOperands(std::min(inputs[0], inputs[1], ByVariable), std::max(inputs[0], inputs[1], ByVariable));
}

int TEncoder::NewGate(TKind kind, std::size_t index) {
  fKinds.push_back(kind);
  fIndexes.push_back(static_cast<std::uint32_t>(index));
  return fNextVariable++;
}

TEncoder::TItem TEncoder::And(const TItem& left, const TItem& right) {
  int node;
  if (left.Node >= 0 && !left.Negated && !IsXor(left.Node)) {
    node = left.Node;
  } else {
    const int literal = Finish(left);
    node = NewNode();
    fNodes[static_cast<std::size_t>(node)].push_back(literal);
  }
  if (right.Node >= 0 && !right.Negated && !IsXor(right.Node)) {
    // Gather the smaller list into the larger, so that a long chain costs linear time; the inputs
    // keep the order in which they were written.
    std::vector<int>& mine = fNodes[static_cast<std::size_t>(node)];
    std::vector<int>& theirs = fNodes[static_cast<std::size_t>(right.Node)];
    if (theirs.size() > mine.size()) {
      theirs.insert(theirs.begin(), mine.begin(), mine.end());
      mine.swap(theirs);
    } else {
      mine.insert(mine.end(), theirs.begin(), theirs.end());
    }
    theirs.clear();
    fFreeNodes.push_back(right.Node);
  } else {
    const int literal = Finish(right);
    fNodes[static_cast<std::size_t>(node)].push_back(literal);
  }
  return {0, node, false};
}

int TEncoder::Finish(const TItem& item) {
  if (item.Node < 0) return item.Literal;
  // Worked on in place: the node keeps its capacity for the next gate.
  std::vector<int>& inputs = fNodes[static_cast<std::size_t>(item.Node)];
  fSorted.assign(inputs.begin(), inputs.end());
  std::sort(fSorted.begin(), fSorted.end(), ByVariable);
  fSorted.erase(std::unique(fSorted.begin(), fSorted.end()), fSorted.end());
  int literal;
  if (std::find(fSorted.begin(), fSorted.end(), -kTrue) != fSorted.end()) {
    literal = -kTrue;
  } else {
    std::erase(fSorted, kTrue);
    bool contradiction = false;
    for (std::size_t i = 1; i < fSorted.size() && !contradiction; ++i)
      contradiction = fSorted[i] == -fSorted[i - 1];
    if (contradiction) {
      literal = -kTrue;
    } else if (fSorted.empty()) {
      literal = kTrue;
    } else if (fSorted.size() == 1) {
      literal = fSorted[0];
    } else {
      literal = AndGate(fSorted, inputs);
    }
  }
  inputs.clear();
  fFreeNodes.push_back(item.Node);
  return item.Negated ? -literal : literal;
}

int TEncoder::AndGate(const std::vector<int>& sorted, const std::vector<int>& written) {
  if (sorted.size() == 2) {
    if (const std::optional<std::pair<int, int>> operands = XorOperands(sorted[0], sorted[1]))
      return Xor(operands->first, operands->second);
  }
  const std::uint64_t hash = TGateTable::Hash(sorted);
  if (const int found = fAnds.Find(sorted, hash); found != 0) return found;
  const int gate = NewGate(TKind::AND, fAnds.Add(sorted, hash, fNextVariable));
  // The inputs as written, each once: the clauses of a product of sums then keep the order of its
  // text.
  fAndStarts.push_back(fAndInputs.size());
  if (written.size() == sorted.size()) {
    fAndInputs.insert(fAndInputs.end(), written.begin(), written.end());
  } else {
    fSeen.resize(static_cast<std::size_t>(fNextVariable), 0);
    for (int input : written) {
      const std::uint8_t bit = input < 0 ? 2 : 1;
      std::uint8_t& seen = fSeen[static_cast<std::size_t>(std::abs(input))];
      if (std::abs(input) == kTrue || (seen & bit) != 0) continue;
      seen |= bit;
      fAndInputs.push_back(input);
    }
    for (int input : sorted) fSeen[static_cast<std::size_t>(std::abs(input))] = 0;
  }
  return gate;
}

std::optional<std::pair<int, int>> TEncoder::XorOperands(int left, int right) const {
  // ¬(A & B) & ¬(¬A & ¬B) is A xor B.
  if (left > 0 || right > 0 || KindOf(-left) != TKind::AND || KindOf(-right) != TKind::AND)
    return std::nullopt;
  const std::span<const int> first = fAnds.Inputs(IndexOf(-left));
  const std::span<const int> second = fAnds.Inputs(IndexOf(-right));
  if (first.size() == 2 && second.size() == 2 && first[0] == -second[0] && first[1] == -second[1])
    return std::pair{first[0], first[1]};
  return std::nullopt;
}

std::span<const int> TEncoder::ParityInputs(const int& variable) const {
  if (KindOf(variable) == TKind::XOR) return fXors.Inputs(IndexOf(variable));
  return {&variable, 1};
}

int TEncoder::Xor(int left, int right) {
  bool odd = (left < 0) != (right < 0);
  const int leftVariable = std::abs(left), rightVariable = std::abs(right);
  const std::span<const int> a = ParityInputs(leftVariable), b = ParityInputs(rightVariable);
  // The inputs of both that are not in both (a pair of equal inputs cancels), in order.
  fMerged.clear();
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(fMerged));
  if (fMerged.size() > fMaxParityInputs) {
    fMerged = {std::min(leftVariable, rightVariable), std::max(leftVariable, rightVariable)};
    if (leftVariable == rightVariable) fMerged.clear();
  }
  int literal;
  if (fMerged.empty()) {
    literal = -kTrue;
  } else if (fMerged.size() == 1) {
    literal = fMerged[0];
  } else {
    const std::uint64_t hash = TGateTable::Hash(fMerged);
    literal = fXors.Find(fMerged, hash);
    if (literal == 0) literal = NewGate(TKind::XOR, fXors.Add(fMerged, hash, fNextVariable));
  }
  return odd ? -literal : literal;
}

int TEncoder::AndOf(std::vector<int> inputs) {
  std::sort(inputs.begin(), inputs.end(), ByVariable);
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  if (std::find(inputs.begin(), inputs.end(), -kTrue) != inputs.end()) return -kTrue;
  std::erase(inputs, kTrue);
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    if (inputs[i] == -inputs[i - 1]) return -kTrue;
  }
  if (inputs.empty()) return kTrue;
  if (inputs.size() == 1) return inputs[0];
  return AndGate(inputs, inputs);
}

bool TEncoder::SameFunction(int first, int second, std::span<const int> support) const {
  // The cone of both gates, in the order made (inputs before the gates on them).
  std::vector<int> cone, stack{std::abs(first), std::abs(second)};
  std::unordered_map<int, std::size_t> place;
  while (!stack.empty()) {
    const int variable = stack.back();
    stack.pop_back();
    if (!place.try_emplace(variable, 0).second) continue;
    cone.push_back(variable);
    if (cone.size() > 4096) return false;
    if (KindOf(variable) == TKind::AND) {
      for (int input : fAnds.Inputs(IndexOf(variable))) stack.push_back(std::abs(input));
    } else if (KindOf(variable) == TKind::XOR) {
      for (int input : fXors.Inputs(IndexOf(variable))) stack.push_back(input);
    }
  }
  std::sort(cone.begin(), cone.end());
  const std::size_t words = support.size() <= 6 ? 1 : std::size_t{1} << (support.size() - 6);
  std::vector<std::uint64_t> values(cone.size() * words);
  for (std::size_t c = 0; c < cone.size(); ++c) place[cone[c]] = c;
  auto word = [&](int literal, std::size_t w) {
    const std::uint64_t value = values[place[std::abs(literal)] * words + w];
    return literal < 0 ? ~value : value;
  };
  for (std::size_t c = 0; c < cone.size(); ++c) {
    const int variable = cone[c];
    std::uint64_t* out = values.data() + c * words;
    if (KindOf(variable) == TKind::CONSTANT) {
      std::fill(out, out + words, ~std::uint64_t{0});  // kTrue
    } else if (KindOf(variable) == TKind::INPUT) {
      const auto at =
          static_cast<std::size_t>(std::find(support.begin(), support.end(), variable) - support.begin());
      if (at == support.size()) return false;
      for (std::size_t w = 0; w < words; ++w) {
        if (at < 6) {
          static constexpr std::uint64_t kLanes[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                                      0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                                      0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
          out[w] = kLanes[at];
        } else {
          out[w] = (w >> (at - 6)) & 1 ? ~std::uint64_t{0} : 0;
        }
      }
    } else if (KindOf(variable) == TKind::AND) {
      for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t value = ~std::uint64_t{0};
        for (int input : fAnds.Inputs(IndexOf(variable))) value &= word(input, w);
        out[w] = value;
      }
    } else {
      for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t value = 0;
        for (int input : fXors.Inputs(IndexOf(variable))) value ^= word(input, w);
        out[w] = value;
      }
    }
  }
  const std::uint64_t mask =
      support.size() >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << support.size())) - 1;
  for (std::size_t w = 0; w < words; ++w) {
    if (((word(first, w) ^ word(second, w)) & mask) != 0) return false;
  }
  return true;
}

std::optional<std::pair<int, int>> TEncoder::GroupBySupport(int left, int right, TPoller& poller) {
  // A forest over the variables met (-1: not met yet) and, per root, its group; both reset to -1
  // after each level for the variables it met, so that the levels cost what they meet.
  std::vector<int> parent, groupOf;
  std::vector<int> met, stack;
  auto find = [&](int variable) {
    auto at = static_cast<std::size_t>(variable);
    while (parent[at] != variable) {
      const int up = parent[static_cast<std::size_t>(parent[at])];
      parent[at] = up;  // halving the path
      variable = up;
      at = static_cast<std::size_t>(variable);
    }
    return variable;
  };
  auto meet = [&](int variable) {
    if (parent[static_cast<std::size_t>(variable)] >= 0) return false;
    parent[static_cast<std::size_t>(variable)] = variable;
    met.push_back(variable);
    return true;
  };
  std::size_t steps = 0;
  bool stopped = false;
  // One pair of literals, both AND gates of the same sign, or one of them and a constant (which
  // has no operands and stays as it is); else they are left as they are.
  auto split = [&](auto& self, int first, int second, int level) -> std::pair<int, int> {
    const int a = std::abs(first), b = std::abs(second);
    auto open = [&](int variable) { return KindOf(variable) == TKind::AND || variable == kTrue; };
    if (level >= kMaxGroupLevels || stopped || a == b || !open(a) || !open(b) ||
        ((first < 0) != (second < 0) && a != kTrue && b != kTrue))
      return {first, second};
    // The parts of the level above are gates made since.
    parent.resize(static_cast<std::size_t>(fNextVariable), -1);
    groupOf.resize(static_cast<std::size_t>(fNextVariable), -1);
    // The operands copied: a gate made below moves the table's inputs.
    auto inputsOf = [&](int variable) {
      return variable == kTrue ? std::span<const int>{} : fAnds.Inputs(IndexOf(variable));
    };
    const std::span<const int> leftInputs = inputsOf(a), rightInputs = inputsOf(b);
    const std::vector<int> operands[2] = {{leftInputs.begin(), leftInputs.end()},
                                          {rightInputs.begin(), rightInputs.end()}};
    // Every gate joined to its inputs, down the cones of all operands.
    met.clear();
    for (const std::vector<int>& side : operands) {
      for (int operand : side) {
        if (!meet(std::abs(operand))) continue;
        stack.push_back(std::abs(operand));
        while (!stack.empty()) {
          if ((++steps & 65535) == 0 && poller.Stop()) stopped = true;
          const int variable = stack.back();
          stack.pop_back();
          std::span<const int> below;
          if (KindOf(variable) == TKind::AND) {
            below = fAnds.Inputs(IndexOf(variable));
          } else if (KindOf(variable) == TKind::XOR) {
            below = fXors.Inputs(IndexOf(variable));
          }
          for (int input : below) {
            const int next = std::abs(input);
            if (meet(next)) stack.push_back(next);
            const int x = find(variable), y = find(next);
            if (x != y) parent[static_cast<std::size_t>(std::max(x, y))] = std::min(x, y);
          }
        }
      }
    }
    // The groups, each with its operands of either side.
    std::vector<std::array<std::vector<int>, 2>> groups;
    for (std::size_t side = 0; side < 2; ++side) {
      for (int operand : operands[side]) {
        int& group = groupOf[static_cast<std::size_t>(find(std::abs(operand)))];
        if (group < 0) {
          group = static_cast<int>(groups.size());
          groups.emplace_back();
        }
        groups[static_cast<std::size_t>(group)][side].push_back(operand);
      }
    }
    for (int variable : met) {
      parent[static_cast<std::size_t>(variable)] = -1;
      groupOf[static_cast<std::size_t>(variable)] = -1;
    }
    if (stopped) return {first, second};
    if (groups.size() == 1) {
      // One group: its parts are the two gates themselves.
      return {first, second};
    }
    std::vector<int> parts[2];
    for (const std::array<std::vector<int>, 2>& group : groups) {
      // A group with no operand of one side is TRUE there.
      int leftPart = group[0].empty() ? kTrue : AndOf(group[0]);
      int rightPart = group[1].empty() ? kTrue : AndOf(group[1]);
      std::tie(leftPart, rightPart) = self(self, leftPart, rightPart, level + 1);
      parts[0].push_back(leftPart);
      parts[1].push_back(rightPart);
    }
    auto rebuilt = [&](int literal, std::vector<int>& sideParts) {
      if (std::abs(literal) == kTrue) return literal;
      const int gate = AndOf(std::move(sideParts));
      return literal < 0 ? -gate : gate;
    };
    return {rebuilt(first, parts[0]), rebuilt(second, parts[1])};
  };
  const std::pair<int, int> result = split(split, left, right, 0);
  if (stopped) return std::nullopt;
  return result;
}

std::optional<std::vector<int>> TEncoder::Sweep(const std::vector<int>& roots, TPoller& poller) {
  const auto made = static_cast<std::size_t>(fNextVariable);
  // The gates the roots depend on.
  std::vector<std::uint8_t> reached(made, 0);
  std::vector<int> stack;
  for (int root : roots) stack.push_back(std::abs(root));
  while (!stack.empty()) {
    const auto variable = static_cast<std::size_t>(stack.back());
    stack.pop_back();
    if (reached[variable]) continue;
    reached[variable] = 1;
    if (fKinds[variable] == TKind::AND) {
      for (int input : fAnds.Inputs(fIndexes[variable])) stack.push_back(std::abs(input));
    } else if (fKinds[variable] == TKind::XOR) {
      for (int input : fXors.Inputs(fIndexes[variable])) stack.push_back(input);
    }
  }
  // Per gate: 128 random assignments' values, and its inputs when there are few (else "many").
  constexpr std::size_t kWords = 2;
  std::vector<std::uint64_t> values(made * kWords, 0);
  std::vector<std::uint32_t> supportStart(made + 1, 0);
  std::vector<int> supports;
  std::vector<std::uint8_t> many(made, 0);
  std::vector<int> merged(made);  // each variable's literal in the merged graph
  for (std::size_t v = 0; v < made; ++v) merged[v] = static_cast<int>(v);
  auto mergedOf = [&](int literal) {
    return literal < 0 ? -merged[static_cast<std::size_t>(-literal)]
                       : merged[static_cast<std::size_t>(literal)];
  };
  auto value = [&](int literal, std::size_t w) {
    const std::uint64_t word = values[static_cast<std::size_t>(std::abs(literal)) * kWords + w];
    return literal < 0 ? ~word : word;
  };
  std::mt19937_64 random(0x9E3779B97F4A7C15ull);
  // The first gate of each simulated function (up to complement), by a hash of its values.
  std::unordered_map<std::uint64_t, int> firstOf;
  firstOf.reserve(made);
  std::vector<int> support, inputs;
  for (std::size_t v = 0; v < made; ++v) {
    supportStart[v] = static_cast<std::uint32_t>(supports.size());
    if ((v & 4095) == 0 && poller.Stop()) return std::nullopt;
    if (!reached[v] || fKinds[v] == TKind::CONSTANT) continue;
    const int variable = static_cast<int>(v);
    std::uint64_t* own = values.data() + v * kWords;
    if (fKinds[v] == TKind::INPUT) {
      for (std::size_t w = 0; w < kWords; ++w) own[w] = random();
      supports.push_back(variable);
      continue;
    }
    // Its value, its inputs, and its literal rebuilt on the merged gates below.
    const bool isAnd = fKinds[v] == TKind::AND;
    const std::span<const int> operands = isAnd ? fAnds.Inputs(fIndexes[v]) : fXors.Inputs(fIndexes[v]);
    for (std::size_t w = 0; w < kWords; ++w) own[w] = isAnd ? ~std::uint64_t{0} : 0;
    support.clear();
    bool wide = false;
    for (int operand : operands) {
      for (std::size_t w = 0; w < kWords; ++w)
        own[w] = isAnd ? own[w] & value(operand, w) : own[w] ^ value(operand, w);
      const auto below = static_cast<std::size_t>(std::abs(operand));
      wide = wide || many[below];
      if (wide) continue;
      std::vector<int> joined;
      std::set_union(support.begin(), support.end(), supports.begin() + supportStart[below],
                     supports.begin() + supportStart[below + 1], std::back_inserter(joined));
      support.swap(joined);
      wide = support.size() > kMaxSweepInputs;
    }
    many[v] = wide;
    if (!wide) supports.insert(supports.end(), support.begin(), support.end());
    // The operands on the merged gates, copied first: a gate made now moves the tables' inputs.
    inputs.clear();
    bool changed = false;
    for (int operand : operands) {
      inputs.push_back(mergedOf(operand));
      changed = changed || inputs.back() != operand;
    }
    int literal;
    if (!changed) {
      literal = variable;  // nothing below it merged
    } else if (isAnd) {
      literal = AndOf(inputs);
    } else {
      literal = -kTrue;
      for (const int next : inputs) {
        if (std::abs(next) == kTrue) {
          literal = next == kTrue ? -literal : literal;
        } else if (std::abs(literal) == kTrue) {
          literal = literal == kTrue ? -next : next;
        } else {
          literal = Xor(literal, next);
        }
      }
    }
    if (std::abs(literal) < variable) {
      // An older gate, or a constant: it stands for what that one was merged into.
      merged[v] = mergedOf(literal);
      continue;
    }
    merged[v] = literal;
    // A gate constant in simulation, proven so, is the constant.
    if (!wide) {
      bool zero = true, one = true;
      for (std::size_t w = 0; w < kWords; ++w) {
        zero = zero && own[w] == 0;
        one = one && own[w] == ~std::uint64_t{0};
      }
      if ((zero || one) && SameFunction(variable, zero ? -kTrue : kTrue, support)) {
        merged[v] = zero ? -kTrue : kTrue;
        continue;
      }
    }
    // A gate of the same simulated function, proven equal, takes its place.
    const bool flip = (own[0] & 1) != 0;
    std::uint64_t hash = 0;
    for (std::size_t w = 0; w < kWords; ++w) hash = (hash ^ (flip ? ~own[w] : own[w])) * 0x100000001B3ull + w;
    const auto [found, added] = firstOf.try_emplace(hash, variable);
    if (added || wide) continue;
    const int other = found->second;
    const auto at = static_cast<std::size_t>(other);
    if (many[at]) continue;
    const bool opposite = ((values[at * kWords] ^ own[0]) & 1) != 0;
    bool same = true;
    for (std::size_t w = 0; w < kWords && same; ++w)
      same = (value(opposite ? -other : other, w) ^ own[w]) == 0;
    if (!same) continue;
    std::vector<int> both;
    std::set_union(support.begin(), support.end(), supports.begin() + supportStart[at],
                   supports.begin() + supportStart[at + 1], std::back_inserter(both));
    if (both.size() > kMaxSweepInputs || !SameFunction(variable, opposite ? -other : other, both)) continue;
    merged[v] = opposite ? -merged[at] : merged[at];
  }
  std::vector<int> result;
  for (int root : roots) result.push_back(mergedOf(root));
  return result;
}

std::optional<TCnf> TEncoder::Write(const std::vector<std::vector<int>>& goal, TPoller& poller) const {
  TCnf cnf;
  const auto variables = static_cast<std::size_t>(fNextVariable);
  cnf.Map.assign(variables, 0);
  for (std::size_t v = 0; v < variables; ++v) {
    if (fKinds[v] == TKind::INPUT) cnf.Map[v] = ++cnf.Variables;
  }
  // Per variable: bit 0 and 1, its definition for the TRUE and for the FALSE literal asked for;
  // bits 2 and 3, the literal asserted.
  std::vector<std::uint8_t> flags(variables, 0);
  std::vector<int> defined;   // gate literals whose definitions are still to write
  std::vector<int> asserted;  // literals asserted and not yet broken up
  auto bitOf = [](int literal, int first) { return static_cast<std::uint8_t>(1 << (first + (literal < 0))); };
  // Clauses are written over the encoder's literals (the links of exclusive ORs numbered from
  // fNextVariable on), and numbered for the solver at the end.
  std::vector<std::uint8_t> appears(variables, 0);
  int links = 0;
  auto solverLiteral = [&](int literal) {
    appears[static_cast<std::size_t>(std::abs(literal))] = 1;
    return literal;
  };
  // A literal in a clause: a gate's definition in that direction is needed.
  auto use = [&](int literal) {
    const auto variable = static_cast<std::size_t>(std::abs(literal));
    if (fKinds[variable] != TKind::AND && fKinds[variable] != TKind::XOR) return;
    const std::uint8_t bit = bitOf(literal, 0);
    if ((flags[variable] & bit) != 0) return;
    flags[variable] |= bit;
    defined.push_back(literal);
  };
  // A literal of a clause (the gate being defined is written directly, as its definition in the
  // other direction is not needed by its own).
  auto add = [&](int literal) {
    cnf.Literals.push_back(solverLiteral(literal));
    use(literal);
  };
  auto end = [&] {
    cnf.Literals.push_back(0);
    ++cnf.Clauses;
  };
  auto stopped = [&] { return (cnf.Clauses & 4095) == 0 && poller.Stop(); };

  for (const std::vector<int>& clause : goal) {
    if (std::find(clause.begin(), clause.end(), kTrue) != clause.end()) continue;
    std::vector<int> left;
    for (int literal : clause) {
      if (literal != -kTrue) left.push_back(literal);
    }
    if (left.empty()) {
      TCnf none;
      none.Unsatisfiable = true;
      return none;
    }
    if (left.size() == 1) {
      asserted.push_back(left[0]);
    } else {
      for (int literal : left) add(literal);
      end();
    }
  }
  // The asserted literals, broken up: an AND asserts each input, a negated AND is the clause of its
  // negated inputs, anything else a unit clause.
  std::reverse(asserted.begin(), asserted.end());
  while (!asserted.empty()) {
    if (stopped()) return std::nullopt;
    const int literal = asserted.back();
    asserted.pop_back();
    const auto variable = static_cast<std::size_t>(std::abs(literal));
    const std::uint8_t bit = bitOf(literal, 2);
    if ((flags[variable] & bit) != 0) continue;
    flags[variable] |= bit;
    if (fKinds[variable] == TKind::AND) {
      const std::size_t index = fIndexes[variable];
      const int* first = fAndInputs.data() + fAndStarts[index];
      const int* last = first + fAnds.Inputs(index).size();
      if (literal > 0) {
        for (const int* input = last; input != first;) asserted.push_back(*--input);
      } else {
        for (const int* input = first; input != last; ++input) add(-*input);
        end();
      }
    } else {
      add(literal);
      end();
    }
  }
  // The definitions the clauses use, each in the direction used: found from the top, then written
  // in the order the gates were made (inputs before the gates on them).
  while (!defined.empty()) {
    if (stopped()) return std::nullopt;
    const int literal = defined.back();
    defined.pop_back();
    const auto variable = static_cast<std::size_t>(std::abs(literal));
    const std::size_t index = fIndexes[variable];
    if (fKinds[variable] == TKind::AND) {
      const int* first = fAndInputs.data() + fAndStarts[index];
      const int* last = first + fAnds.Inputs(index).size();
      for (const int* input = first; input != last; ++input) use(literal > 0 ? *input : -*input);
    } else {
      // An exclusive OR is defined both ways (the links of its chain need both), its inputs too.
      flags[variable] |= 3;
      for (int input : fXors.Inputs(index)) {
        use(input);
        use(-input);
      }
    }
  }
  for (std::size_t variable = 0; variable < variables; ++variable) {
    if ((flags[variable] & 3) == 0) continue;
    if (stopped()) return std::nullopt;
    const int gate = static_cast<int>(variable);
    const std::size_t index = fIndexes[variable];
    if (fKinds[variable] == TKind::AND) {
      const int* first = fAndInputs.data() + fAndStarts[index];
      const int* last = first + fAnds.Inputs(index).size();
      if ((flags[variable] & 1) != 0) {
        // The gate implies each input.
        for (const int* input = first; input != last; ++input) {
          cnf.Literals.push_back(-solverLiteral(gate));
          cnf.Literals.push_back(solverLiteral(*input));
          end();
        }
      }
      if ((flags[variable] & 2) != 0) {
        // All inputs together imply the gate.
        cnf.Literals.push_back(solverLiteral(gate));
        for (const int* input = first; input != last; ++input) cnf.Literals.push_back(solverLiteral(-*input));
        end();
      }
      continue;
    }
    // An exclusive OR of k inputs as a chain of k - 1 of two inputs.
    const std::span<const int> inputs = fXors.Inputs(index);
    int sum = solverLiteral(inputs[0]);
    for (std::size_t i = 1; i < inputs.size(); ++i) {
      const int next = solverLiteral(inputs[i]);
      const int link = i + 1 == inputs.size() ? solverLiteral(gate) : fNextVariable + links++;
      for (const auto& [a, b, c] : {std::array{-link, sum, next}, std::array{-link, -sum, -next},
                                    std::array{link, -sum, next}, std::array{link, sum, -next}}) {
        cnf.Literals.insert(cnf.Literals.end(), {a, b, c});
        end();
      }
      sum = link;
    }
  }
  // An asserted gate that was broken up but is used elsewhere too is asserted as a unit as well, so
  // that its uses see its value at once (the goal X ^ ¬Y with Y a rewriting of X needs that).
  for (std::size_t variable = 0; variable < variables; ++variable) {
    if (fKinds[variable] != TKind::AND || !appears[variable]) continue;
    for (const int literal : {static_cast<int>(variable), -static_cast<int>(variable)}) {
      if ((flags[variable] & bitOf(literal, 2)) == 0) continue;
      cnf.Literals.push_back(literal);
      end();
    }
  }
  // The solver's numbers: the inputs first, then the gates in the order made, then the links.
  for (std::size_t variable = 0; variable < variables; ++variable) {
    if (appears[variable] && cnf.Map[variable] == 0) cnf.Map[variable] = ++cnf.Variables;
  }
  const int firstLink = cnf.Variables + 1;
  cnf.Variables += links;
  for (int& literal : cnf.Literals) {
    const int variable = std::abs(literal);
    if (variable == 0) continue;
    const int number = variable >= fNextVariable ? firstLink + (variable - fNextVariable)
                                                 : cnf.Map[static_cast<std::size_t>(variable)];
    literal = literal < 0 ? -number : number;
  }
  return cnf;
}

}  // namespace analysis
