// Equivalence: the witness ladder asked for an assignment under which the two expressions differ.
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "decide.h"
#include "variables.h"
#include "witness_ladder.h"

namespace analysis {

namespace {

// The one goal: the two expressions differ. Each reads its variables from their places in the
// union of both.
class TDifferenceQuestion : public TWitnessQuestion {
 public:
  TDifferenceQuestion(const TCompiledExpression& left, const std::vector<std::size_t>& leftPlaces,
                      const TCompiledExpression& right, const std::vector<std::size_t>& rightPlaces)
      : fLeft(left),
        fRight(right),
        fLeftPlaces(leftPlaces),
        fRightPlaces(rightPlaces),
        fLeftLanes(leftPlaces.size()),
        fRightLanes(rightPlaces.size()) {}

  std::size_t Goals() const override { return 1; }
  std::size_t Steps() const override { return fLeft.Steps().size() + fRight.Steps().size(); }
  const char* TableStage() const override { return "Evaluating the truth tables"; }
  bool CountsRows() const override { return false; }

  void Evaluate(const std::vector<std::uint64_t>& lanes, std::uint64_t* values) override {
    for (std::size_t i = 0; i < fLeftPlaces.size(); ++i) fLeftLanes[i] = lanes[fLeftPlaces[i]];
    for (std::size_t i = 0; i < fRightPlaces.size(); ++i) fRightLanes[i] = lanes[fRightPlaces[i]];
    values[0] = fLeft.EvaluateBitwise(fLeftLanes) ^ fRight.EvaluateBitwise(fRightLanes);
  }

  bool Encode(TEncoder& encoder, const std::vector<int>& inputs, TPoller& poller, TSatGoals& goals) override {
    auto inputsOf = [&](const std::vector<std::size_t>& places) {
      std::vector<int> mine;
      for (std::size_t place : places) mine.push_back(inputs[place]);
      return mine;
    };
    const std::optional<int> leftRoot = encoder.Encode(fLeft, inputsOf(fLeftPlaces), poller);
    if (!leftRoot) return false;
    const std::optional<int> rightRoot = encoder.Encode(fRight, inputsOf(fRightPlaces), poller);
    if (!rightRoot) return false;
    // Gates below that are equal in both, proven so, merged: two writings of one function often
    // become one gate.
    int leftMerged = *leftRoot, rightMerged = *rightRoot;
    if (leftMerged != rightMerged) {
      // Wide ANDs and ORs regrouped by their inputs first, so that the groups of one side meet
      // their rewritings on the other as gates of their own.
      const std::optional<std::pair<int, int>> grouped =
          encoder.GroupBySupport(leftMerged, rightMerged, poller);
      if (!grouped) return false;
      std::tie(leftMerged, rightMerged) = *grouped;
    }
    if (leftMerged != rightMerged) {
      const std::optional<std::vector<int>> roots = encoder.Sweep({leftMerged, rightMerged}, poller);
      if (!roots) return false;
      leftMerged = (*roots)[0];
      rightMerged = (*roots)[1];
    }
    if (leftMerged == rightMerged) {
      goals.Clauses = {{{-kTrue}}};  // the same gate: equal by construction
    } else {
      // The two differ: exactly one of them is true.
      goals.Clauses = {{{leftMerged, rightMerged}, {-leftMerged, -rightMerged}}};
    }
    return true;
  }

 private:
  const TCompiledExpression& fLeft;
  const TCompiledExpression& fRight;
  const std::vector<std::size_t>& fLeftPlaces;
  const std::vector<std::size_t>& fRightPlaces;
  std::vector<std::uint64_t> fLeftLanes, fRightLanes;
};

}  // namespace

TEquivalence CheckEquivalence(const TCompiledExpression& left, const TCompiledExpression& right,
                              const TVariableValues& fixed, const TAnalysisControl& control, TMethod method) {
  TEquivalence result;
  TPoller poller(control);
  poller.Stage("Matching the variables");
  // The union of the variables, and where each expression's variables stand in it: the left
  // expression's in order, then the right one's that the left lacks.
  std::unordered_map<std::string_view, std::size_t> indexOf;
  indexOf.reserve(left.Variables().size() + right.Variables().size());
  std::vector<const std::string*> names;
  auto placesOf = [&](const TCompiledExpression& expression) {
    std::vector<std::size_t> places;
    places.reserve(expression.Variables().size());
    for (const std::string& name : expression.Variables()) {
      if ((places.size() & 4095) == 0 && poller.Stop()) break;
      const auto [found, added] = indexOf.try_emplace(name, names.size());
      if (added) names.push_back(&name);
      places.push_back(found->second);
    }
    return places;
  };
  const std::vector<std::size_t> leftPlaces = placesOf(left);
  const std::vector<std::size_t> rightPlaces = placesOf(right);
  if (poller.Stop()) {
    result.Status = TAnalysisStatus::CANCELLED;
    return result;
  }
  result.Variables.reserve(names.size());
  for (const std::string* name : names) result.Variables.push_back(*name);
  const TFreeVariables free(result.Variables, fixed);
  for (const std::optional<bool>& value : free.Fixed) result.Fixed.push_back(value.has_value());
  TDifferenceQuestion question(left, leftPlaces, right, rightPlaces);
  const TWitnesses found = FindWitnesses(question, free, method, poller);
  if (found.StoppedInSolver) {
    result = TEquivalence{};
    result.Status = TAnalysisStatus::CANCELLED;
    return result;
  }
  if (found.Status == TAnalysisStatus::CANCELLED) {
    result.Status = TAnalysisStatus::CANCELLED;
    return result;
  }
  const std::optional<std::vector<bool>>& difference = found.Found[0];
  result.Equivalent = !difference;
  if (difference) {
    result.Assignment = *difference;
    auto valuesOf = [&](const std::vector<std::size_t>& places) {
      std::vector<bool> values;
      for (std::size_t place : places) values.push_back((*difference)[place]);
      return values;
    };
    result.LeftValue = left.Evaluate(valuesOf(leftPlaces));
    result.RightValue = right.Evaluate(valuesOf(rightPlaces));
    Confirm(result.LeftValue != result.RightValue);
  }
  return result;
}

}  // namespace analysis

TEquivalence TBooleanAnalyser::CheckEquivalence(const TCompiledExpression& left,
                                                const TCompiledExpression& right,
                                                const TVariableValues& fixed,
                                                const TAnalysisControl& control) const {
  return analysis::CheckEquivalence(left, right, fixed, control);
}
