// The analyses' internal steps: free variables, truth tables as bit sets, cubes, the covering search
// and the SAT encoding. Only the library's own sources and its tests include this header.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis.h"

namespace analysis {

// Polls a TAnalysisControl: Stop() is cheap enough to call in every loop; it reads the cancel flag
// each time and passes progress on at most every 50 ms.
class TPoller {
 public:
  explicit TPoller(const TAnalysisControl& control) : fControl(control) {}

  // Starts a stage, reporting it at once.
  void Stage(std::string name, double fraction = 0.0);
  // True when the caller should stop (the cancel flag is set); otherwise reports fraction when the
  // last report is old enough.
  bool Stop(double fraction = -1.0);
  bool Stopped() const { return fStopped; }

 private:
  const TAnalysisControl& fControl;
  std::string fStage;
  std::chrono::steady_clock::time_point fLastReport{};
  std::uint32_t fCalls = 0;
  bool fStopped = false;
};

// The variables of an expression that the analysis ranges over, and the values of the others.
struct TFreeVariables {
  std::vector<std::optional<bool>> Fixed;  // one entry per variable of the expression
  std::vector<std::size_t> Indexes;        // the expression's index of each free variable, in order
  std::vector<std::string> Names;          // the free variables' names

  TFreeVariables(const std::vector<std::string>& variables, const TVariableValues& fixed);
  std::size_t Count() const { return Indexes.size(); }
};

// Within a word of 64 rows or minterms, bit p (p < 6) of the row's number, lane by lane.
inline constexpr std::uint64_t kLowBitLanes[6] = {
    0xAAAAAAAAAAAAAAAA, 0xCCCCCCCCCCCCCCCC, 0xF0F0F0F0F0F0F0F0,
    0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000, 0xFFFFFFFF00000000,
};

// In a truth table over `columns` variables whose first column changes slowest: the lane of column
// `column` in the block of 64 rows from firstRow (a multiple of 64).
inline std::uint64_t ColumnLane(std::size_t columns, std::size_t column, std::uint64_t firstRow) {
  const std::size_t bit = columns - 1 - column;
  return bit < 6 ? kLowBitLanes[bit] : ((firstRow >> bit) & 1 ? ~std::uint64_t{0} : 0);
}
// The rows of a block that exist in a table over `columns` variables.
inline std::uint64_t RowMask(std::size_t columns) {
  return columns >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << columns)) - 1;
}

// A function of n variables as a bit set over its 2^n minterms: bit m is the value when variable j
// takes bit j of m (variable 0 is the least significant). Minterms past 2^n, in the one word of a
// function of fewer than six variables, are 0.
using TBits = std::vector<std::uint64_t>;

inline std::size_t WordCount(std::size_t variables) {
  return variables <= 6 ? 1 : std::size_t{1} << (variables - 6);
}
// The bits of the minterms that exist in a word of a function of n variables.
inline std::uint64_t UsedBits(std::size_t variables) {
  return variables >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << variables)) - 1;
}

// The function an expression computes over its free variables (at most 24); nothing when cancelled.
std::optional<TBits> FunctionBits(const TCompiledExpression& expression, const TFreeVariables& free,
                                  TPoller& poller);
// The complement, within the minterms that exist.
TBits Complement(const TBits& bits, std::size_t variables);

// A product of literals: the variables whose bit is set in Care occur, positive where Value has the
// bit set and negated where it has not. It covers minterm m when (m & Care) == Value.
struct TCube {
  std::uint32_t Care = 0;
  std::uint32_t Value = 0;

  friend bool operator==(const TCube&, const TCube&) = default;
};

inline int LiteralCount(TCube cube) { return __builtin_popcount(cube.Care); }

// Whether every minterm of cube is in bits.
bool CubeInside(TCube cube, const TBits& bits, std::size_t variables);

// Removes the cubes whose minterms the other cubes all cover, the dearest first (then the later).
void DropRedundantCubes(std::vector<TCube>& cubes, std::size_t variables);

// How a cover was found.
struct TCoverResult {
  std::vector<TCube> Cubes;
  bool Proven = false;           // a minimum: fewest cubes, then fewest literals
  bool StoppedAtBudget = false;  // the exact search ran out of budget
  bool Cancelled = false;
};

// The prime implicants of a function of at most 16 variables, in order of their Care mask, then
// Value; nothing when cancelled or when there are more than limit.
std::optional<std::vector<TCube>> PrimeImplicants(const TBits& on, std::size_t variables, std::size_t limit,
                                                  TPoller& poller, bool& overLimit);

// What the work before the covering search costs of the minimisation's budget, in the search's
// units (about 6 ns each): about what that work takes. The truth table costs a unit per 16 steps of
// the program run on one word of it, each prime implicant kPrimeCost, and each entry of the
// covering table that its first reductions leave kEntryCost (building and reducing the table). All
// that together is charged at most half the budget: the search always keeps the other half.
inline constexpr std::uint64_t kTableStepsPerUnit = 16;
inline constexpr std::uint64_t kPrimeCost = 256;
inline constexpr std::uint64_t kEntryCost = 40;

// A minimum cover of a function of at most 16 variables by its prime implicants: exact unless the
// minimisation spends its budget (0: none), of which spent went before the primes, when it gives
// the best irredundant cover found.
TCoverResult MinimumCover(const TBits& on, std::size_t variables, std::uint64_t budget, TPoller& poller,
                          std::uint64_t spent = 0);

// An irredundant cover by prime implicants (recursive on the variables), for up to 24 variables.
TCoverResult IrredundantCover(const TBits& on, std::size_t variables, TPoller& poller);

// The covering problem of the exact search: rows to cover, each the sorted list of the columns that
// cover it, and a cost per column. Solved exactly by branch and bound with the usual reductions
// (essential columns, dominated rows and columns, independent components), within budget units,
// of which spent went before; the first reductions cost kEntryCost per entry that they leave.
struct TCoverProblem {
  std::vector<std::vector<std::uint32_t>> Rows;
  std::vector<std::uint64_t> Costs;
};
struct TCoverSolution {
  std::vector<std::uint32_t> Columns;  // sorted
  std::uint64_t Cost = 0;
  bool Proven = false;
  bool StoppedAtBudget = false;
  bool Cancelled = false;
};
TCoverSolution SolveCover(const TCoverProblem& problem, std::uint64_t budget, TPoller& poller,
                          std::uint64_t spent = 0);

// How Classify and CheckEquivalence decide: the truth table while it is cheap, and beyond it sample
// assignments, then the SAT solver (CHEAPEST); or the table alone, or the solver alone (the tests
// compare them).
enum class TMethod : std::uint8_t { CHEAPEST, TABLE, SAT };

// The work of TBooleanAnalyser's Classify and CheckEquivalence.
TClassification Classify(const TCompiledExpression& expression, const TVariableValues& fixed,
                         const TAnalysisControl& control, TMethod method = TMethod::CHEAPEST);
TEquivalence CheckEquivalence(const TCompiledExpression& left, const TCompiledExpression& right,
                              const TVariableValues& fixed, const TAnalysisControl& control,
                              TMethod method = TMethod::CHEAPEST);

// MinimiseSumOfProducts (productOfSums false) and MinimiseProductOfSums (true).
TMinimalForm Minimise(const TCompiledExpression& expression, const TVariableValues& fixed,
                      const TAnalysisControl& control, std::uint64_t budget, bool productOfSums);

}  // namespace analysis
