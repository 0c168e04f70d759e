// Minimal sums of products and products of sums: the function's truth table, a cover of it (or of
// its complement) by products, and the cover written in the expression language.
#include <algorithm>

#include "bits.h"
#include "budget.h"
#include "cubes.h"
#include "isop.h"
#include "minimise.h"
#include "minimum_cover.h"
#include "poller.h"
#include "variables.h"

namespace analysis {

namespace {

// A term's place in the form: variable by variable, a positive literal before a negated one before
// none, so that terms on earlier variables come first. complement: the cube is of the complement,
// whose literals the term negates.
std::vector<int> TermKey(TCube cube, std::size_t variables, bool complement) {
  std::vector<int> key(variables);
  for (std::size_t j = 0; j < variables; ++j) {
    const bool positive = (((cube.Value >> j) & 1) != 0) != complement;
    key[j] = !((cube.Care >> j) & 1) ? 2 : positive ? 0 : 1;
  }
  return key;
}

// The literals of a product (of the function, or of its complement for a sum), numbered by the
// expression's variables.
std::vector<TLiteral> TermLiterals(TCube cube, const TFreeVariables& free, bool complement) {
  std::vector<TLiteral> literals;
  for (std::size_t j = 0; j < free.Count(); ++j) {
    if (!((cube.Care >> j) & 1)) continue;
    const bool positive = (cube.Value >> j) & 1;
    literals.push_back({static_cast<std::uint32_t>(free.Indexes[j]), positive == complement});
  }
  return literals;
}

std::string LiteralText(const TLiteral& literal, const std::vector<std::string>& names) {
  std::string text;
  if (literal.Negated) text += kNotSign;
  text += names[literal.Variable];
  return text;
}

// "¬A & B ^ C" for a sum of products; "(A ^ B) & ¬C" for a product of sums.
std::string FormText(const std::vector<std::vector<TLiteral>>& terms, bool productOfSums,
                     const std::vector<std::string>& names) {
  if (terms.empty()) return productOfSums ? "TRUE" : "FALSE";
  if (terms.size() == 1 && terms[0].empty()) return productOfSums ? "FALSE" : "TRUE";
  const char* const inner = productOfSums ? " ^ " : " & ";
  const char* const outer = productOfSums ? " & " : " ^ ";
  std::string text;
  for (std::size_t t = 0; t < terms.size(); ++t) {
    if (t > 0) text += outer;
    // Only a sum inside a product of several needs brackets: AND binds tighter than OR.
    const bool bracketed = productOfSums && terms.size() > 1 && terms[t].size() > 1;
    if (bracketed) text += '(';
    for (std::size_t k = 0; k < terms[t].size(); ++k) {
      if (k > 0) text += inner;
      text += LiteralText(terms[t][k], names);
    }
    if (bracketed) text += ')';
  }
  return text;
}

// The variables a function depends on: those whose two cofactors differ.
std::vector<std::size_t> Support(const TBits& bits, std::size_t n) {
  std::vector<std::size_t> support;
  for (std::size_t j = 0; j < n; ++j) {
    bool depends = false;
    if (j < 6) {
      const std::size_t shift = std::size_t{1} << j;
      for (std::size_t w = 0; w < bits.size() && !depends; ++w) {
        depends = ((bits[w] >> shift) & ~kLowBitLanes[j]) != (bits[w] & ~kLowBitLanes[j]);
      }
    } else {
      const std::size_t step = std::size_t{1} << (j - 6);
      for (std::size_t w = 0; w < bits.size() && !depends; ++w) {
        depends = !(w & step) && bits[w] != bits[w | step];
      }
    }
    if (depends) support.push_back(j);
  }
  return support;
}

// The function on the variables of support alone (renumbered in order), the others at FALSE.
TBits Project(const TBits& bits, const std::vector<std::size_t>& support) {
  const std::size_t k = support.size();
  TBits projected(WordCount(k), 0);
  for (std::uint64_t m = 0; m < (std::uint64_t{1} << k); ++m) {
    std::uint64_t minterm = 0;
    for (std::size_t j = 0; j < k; ++j) minterm |= ((m >> j) & 1) << support[j];
    if ((bits[minterm / 64] >> (minterm % 64)) & 1) projected[m / 64] |= std::uint64_t{1} << (m % 64);
  }
  return projected;
}

// The products the expression is written with, when it is a sum of products over the free
// variables (constants and fixed variables allowed), numbered as its minterms are; for
// complement, the products of the complement when it is a product of sums. Nothing otherwise.
std::vector<TCube> WrittenCover(const TCompiledExpression& expression, const TFreeVariables& free,
                                bool complement) {
  using TOp = TCompiledExpression::TOp;
  std::vector<std::optional<std::uint32_t>> bitOf(free.Fixed.size());
  for (std::size_t j = 0; j < free.Count(); ++j) bitOf[free.Indexes[j]] = static_cast<std::uint32_t>(j);
  // Each operand a sum of products (no product: FALSE; one empty product: TRUE); nothing for any
  // other shape. Under complement the roles of AND and OR, and of TRUE and FALSE, swap.
  constexpr std::size_t kMostProducts = 1 << 20;
  std::vector<std::optional<std::vector<TCube>>> stack;
  const std::vector<TCube> truth{TCube{}}, falsity;
  for (const TCompiledExpression::TStep& step : expression.Steps()) {
    switch (step.Op) {
      case TOp::PUSHCONST:
        stack.emplace_back((step.Operand != 0) != complement ? truth : falsity);
        break;
      case TOp::PUSHVAR:
        if (const std::optional<bool> value = free.Fixed[step.Operand]) {
          stack.emplace_back(*value != complement ? truth : falsity);
        } else {
          const std::uint32_t bit = std::uint32_t{1} << *bitOf[step.Operand];
          stack.emplace_back(std::vector<TCube>{{bit, complement ? 0 : bit}});
        }
        break;
      case TOp::NOT: {
        std::optional<std::vector<TCube>>& top = stack.back();
        if (!top) break;
        if (top->empty() || (top->size() == 1 && (*top)[0].Care == 0)) {
          top = top->empty() ? truth : falsity;
        } else if (top->size() == 1 && LiteralCount((*top)[0]) == 1) {
          (*top)[0].Value ^= (*top)[0].Care;
        } else {
          top.reset();
        }
        break;
      }
      case TOp::AND:
      case TOp::OR: {
        std::optional<std::vector<TCube>> right = std::move(stack.back());
        stack.pop_back();
        std::optional<std::vector<TCube>>& left = stack.back();
        if (!left || !right) {
          left.reset();
        } else if ((step.Op == TOp::OR) != complement) {
          left->insert(left->end(), right->begin(), right->end());
          if (left->size() > kMostProducts) left.reset();
        } else if (left->empty() || right->empty()) {
          left = falsity;
        } else if (left->size() == 1 && right->size() == 1) {
          const TCube a = (*left)[0], b = (*right)[0];
          if ((a.Care & b.Care & (a.Value ^ b.Value)) != 0) {
            left = falsity;
          } else {
            (*left)[0] = {a.Care | b.Care, a.Value | b.Value};
          }
        } else {
          left.reset();
        }
        break;
      }
    }
  }
  return stack.size() == 1 && stack.back() ? *stack.back() : std::vector<TCube>{};
}

// Covers of a subexpression's value and of its complement by products, each while it stays short
// enough to build.
struct TTermCovers {
  std::optional<std::vector<TCube>> Ones, Zeros;
};

// The function's table from the terms the expression is written with: covers of its value and of
// its complement by products, built up the program (a NOT swaps them; an AND joins the complements'
// products and multiplies out the values', an OR the other way round), so that a sum of products, a
// product of sums and the negation of either each give one. bits is then filled a word at a time
// from whichever cover there is, when that visits fewer words than running the program over every
// row would; nothing otherwise. Sets cancelled when the caller cancels. (WrittenCover stays apart:
// the search starts from the products as written, never from ones multiplied out.)
std::optional<TBits> TableFromTerms(const TCompiledExpression& expression, const TFreeVariables& free,
                                    bool complement, TPoller& poller, bool& cancelled) {
  using TOp = TCompiledExpression::TOp;
  const std::size_t n = free.Count();
  std::vector<std::optional<std::uint32_t>> bitOf(free.Fixed.size());
  for (std::size_t j = 0; j < n; ++j) bitOf[free.Indexes[j]] = static_cast<std::uint32_t>(j);
  // The most products a cover may hold, and the most pairs that multiplying out may visit in all:
  // a sum of products, a product of sums or the negation of either needs no more than a pair or a
  // product for each step of the program, and a cover that multiplies out far beyond is dropped
  // soon, whatever the expression.
  const std::size_t steps = expression.Steps().size();
  const std::size_t mostProducts = std::min<std::size_t>(std::size_t{1} << 20, steps + 64);
  std::uint64_t pairsLeft = 2 * std::uint64_t{steps} + 1024;
  using TCover = std::optional<std::vector<TCube>>;
  const std::vector<TCube> truth{TCube{}}, falsity;
  // a's products joined by b's.
  auto add = [&](TCover& a, const TCover& b) {
    if (a && b && a->size() + b->size() <= mostProducts)
      a->insert(a->end(), b->begin(), b->end());
    else
      a.reset();
  };
  // a's products multiplied out by b's: every pair that does not clash, as one product.
  auto multiply = [&](TCover& a, const TCover& b) {
    if (!a || !b) {
      a.reset();
      return;
    }
    const std::uint64_t pairs = static_cast<std::uint64_t>(a->size()) * b->size();
    if (pairs > mostProducts || pairs > pairsLeft) {
      a.reset();
      return;
    }
    pairsLeft -= pairs;
    std::vector<TCube> product;
    product.reserve(pairs);
    for (const TCube& x : *a) {
      for (const TCube& y : *b) {
        if ((x.Care & y.Care & (x.Value ^ y.Value)) == 0)
          product.push_back({x.Care | y.Care, x.Value | y.Value});
      }
    }
    *a = std::move(product);
  };
  std::vector<TTermCovers> stack;
  for (std::size_t s = 0; s < expression.Steps().size(); ++s) {
    if ((s & 4095) == 0 && poller.Stop()) {
      cancelled = true;
      return std::nullopt;
    }
    const TCompiledExpression::TStep& step = expression.Steps()[s];
    switch (step.Op) {
      case TOp::PUSHCONST:
      case TOp::PUSHVAR: {
        std::optional<bool> value;
        if (step.Op == TOp::PUSHCONST)
          value = step.Operand != 0;
        else
          value = free.Fixed[step.Operand];
        if (value) {
          stack.push_back({*value ? truth : falsity, *value ? falsity : truth});
        } else {
          const std::uint32_t bit = std::uint32_t{1} << *bitOf[step.Operand];
          stack.push_back({std::vector<TCube>{{bit, bit}}, std::vector<TCube>{{bit, 0}}});
        }
        break;
      }
      case TOp::NOT:
        std::swap(stack.back().Ones, stack.back().Zeros);
        break;
      case TOp::AND:
      case TOp::OR: {
        TTermCovers right = std::move(stack.back());
        stack.pop_back();
        TTermCovers& left = stack.back();
        if (step.Op == TOp::AND) {
          multiply(left.Ones, right.Ones);
          add(left.Zeros, right.Zeros);
        } else {
          add(left.Ones, right.Ones);
          multiply(left.Zeros, right.Zeros);
        }
        break;
      }
    }
  }
  if (stack.size() != 1) return std::nullopt;
  // The cover of the function wanted, or else of its complement, to be complemented after.
  const TCover& wanted = complement ? stack.back().Zeros : stack.back().Ones;
  const TCover& other = complement ? stack.back().Ones : stack.back().Zeros;
  const bool flip = !wanted;
  const TCover& cover = flip ? other : wanted;
  if (!cover) return std::nullopt;
  // The words each way fills: a product's words are those whose number agrees with it from the
  // seventh variable on.
  const std::uint64_t words = WordCount(n);
  std::uint64_t coverWords = 0;
  const std::uint32_t high = static_cast<std::uint32_t>(words - 1) << 6;
  for (const TCube& cube : *cover) coverWords += words >> __builtin_popcount(cube.Care & high);
  if (coverWords >= words * steps) return std::nullopt;
  std::optional<TBits> bits = CoverBits(*cover, n, poller);
  if (!bits) {
    cancelled = true;
    return std::nullopt;
  }
  if (flip) bits = Complement(*bits, n);
  return bits;
}

}  // namespace

TMinimalForm Minimise(const TCompiledExpression& expression, const TVariableValues& fixed,
                      const TAnalysisControl& control, std::uint64_t searchBudget, bool productOfSums) {
  TMinimalForm form;
  const TFreeVariables free(expression.Variables(), fixed);
  const std::size_t n = free.Count();
  form.FreeVariables = n;
  if (n > TBooleanAnalyser::kMaxMinimiseVariables) {
    form.Status = TAnalysisStatus::REFUSED;
    form.Note = "Too many variables to minimise: " + std::to_string(n) + " (at most " +
                std::to_string(TBooleanAnalyser::kMaxMinimiseVariables) + ")";
    return form;
  }
  TPoller poller(control);
  poller.Stage("Evaluating the truth table");
  // A product of sums of the function is the complement of a sum of products of its complement:
  // bits is the function covered, the complement for a product of sums. An expression written as
  // a sum of products or a product of sums gives the table from its terms, a word at a time, rather
  // than by running it over every row.
  bool cancelled = false;
  std::optional<TBits> bits = TableFromTerms(expression, free, productOfSums, poller, cancelled);
  if (!bits && !cancelled) {
    bits = FunctionBits(expression, free, poller);
    if (bits && productOfSums) bits = Complement(*bits, n);
  }
  if (!bits) {
    form.Status = TAnalysisStatus::CANCELLED;
    return form;
  }

  // Minimised on the variables it depends on: a constant at once, and the others leave no trace.
  const std::vector<std::size_t> support = Support(*bits, n);
  TCoverResult cover;
  if (support.empty()) {
    cover.Proven = true;
    if ((*bits)[0] & 1) cover.Cubes.push_back({0, 0});
  } else {
    const TBits projected = support.size() < n ? Project(*bits, support) : *bits;
    TBudget budget(searchBudget);
    budget.ChargeTable(expression.Steps().size(), WordCount(n));
    // The products the expression is written with, on the variables of the support: a literal of
    // a variable the function does not depend on can go from any product of it.
    std::vector<TCube> start = WrittenCover(expression, free, productOfSums);
    for (TCube& cube : start) {
      TCube projectedCube;
      for (std::size_t j = 0; j < support.size(); ++j) {
        projectedCube.Care |= ((cube.Care >> support[j]) & 1) << j;
        projectedCube.Value |= ((cube.Value >> support[j]) & 1) << j;
      }
      cube = projectedCube;
    }
    cover = support.size() <= TBooleanAnalyser::kMaxExactVariables
                ? MinimumCover(projected, support.size(), budget, poller, start)
                : ShortCover(projected, support.size(), budget, poller, start);
    for (TCube& cube : cover.Cubes) {
      TCube mapped;
      for (std::size_t j = 0; j < support.size(); ++j) {
        mapped.Care |= ((cube.Care >> j) & 1) << support[j];
        mapped.Value |= ((cube.Value >> j) & 1) << support[j];
      }
      cube = mapped;
    }
  }
  if (cover.Cancelled) {
    form.Status = TAnalysisStatus::CANCELLED;
    return form;
  }
  std::vector<TCube> cubes = cover.Cubes;
  std::vector<std::pair<std::vector<int>, TCube>> keyed;
  for (const TCube& cube : cubes) keyed.emplace_back(TermKey(cube, n, productOfSums), cube);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, cube] : keyed) {
    form.Terms.push_back(TermLiterals(cube, free, productOfSums));
    form.Literals += form.Terms.back().size();
  }
  form.Text = FormText(form.Terms, productOfSums, expression.Variables());
  form.ProvenMinimal = cover.Proven;
  form.StoppedAtBudget = cover.StoppedAtBudget;
  // In plain words: the form cannot lose a term, but a smaller one may exist.
  const std::string irredundant =
      productOfSums ? "; no sum in it can be dropped" : "; no product in it can be dropped";
  if (cover.StoppedAtBudget) {
    form.Note =
        "Not proven minimal: the search stopped before it could prove this form minimal" + irredundant;
  } else if (!cover.Proven) {
    form.Note = "Not proven minimal: the function depends on " + std::to_string(support.size()) +
                " variables, more than the " + std::to_string(TBooleanAnalyser::kMaxExactVariables) +
                " that the search can prove minimal" + irredundant;
  }
  return form;
}

}  // namespace analysis

TMinimalForm TBooleanAnalyser::MinimiseSumOfProducts(const TCompiledExpression& expression,
                                                     const TVariableValues& fixed,
                                                     const TAnalysisControl& control) const {
  return analysis::Minimise(expression, fixed, control, fSearchBudget, false);
}

TMinimalForm TBooleanAnalyser::MinimiseProductOfSums(const TCompiledExpression& expression,
                                                     const TVariableValues& fixed,
                                                     const TAnalysisControl& control) const {
  return analysis::Minimise(expression, fixed, control, fSearchBudget, true);
}
