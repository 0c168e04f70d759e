// The budget's charges, in the order the minimisation makes them.
#include <algorithm>

#include "budget.h"

namespace analysis {

void TBudget::ChargeTable(std::uint64_t steps, std::uint64_t words) {
  // Every step of the program ran once on each word of the table.
  fBefore += steps * words / kTableStepsPerUnit;
}

void TBudget::ChargePrimes(std::uint64_t primes) { fBefore += primes * kPrimeCost; }

void TBudget::StartSearch(std::uint64_t entries, std::size_t variables) {
  fSearchUnits = Small(variables) ? fUnits / 100 * kSmallSearchPercent : fUnits;
  // A long expression, whose truth table alone would spend the whole budget, still leaves the
  // search half of it.
  fSpent += std::min(fBefore + entries * kEntryCost, fSearchUnits / 2);
}

bool TBudget::ChargeStep(std::uint64_t work) {
  fSpent += work * kStepWeight;
  if (fUnits != 0 && fSpent > fSearchUnits) fExhausted = true;
  return !fExhausted;
}

bool TBudget::ChargeBoundRound(std::uint64_t entries) {
  if (fUnits != 0 && fSpent + entries > fSearchUnits) return false;
  fSpent += entries;
  return true;
}

}  // namespace analysis
