// Classification: the witness ladder asked for an assignment under which the expression is True
// and one under which it is False.
#include "decide.h"
#include "variables.h"
#include "witness_ladder.h"

namespace analysis {

namespace {

// Goal 0: the expression; goal 1: its negation.
class TClassifyQuestion : public TWitnessQuestion {
 public:
  explicit TClassifyQuestion(const TCompiledExpression& expression) : fExpression(expression) {}

  std::size_t Goals() const override { return 2; }
  std::size_t Steps() const override { return fExpression.Steps().size(); }
  const char* TableStage() const override { return "Evaluating the truth table"; }
  bool CountsRows() const override { return true; }

  void Evaluate(const std::vector<std::uint64_t>& lanes, std::uint64_t* values) override {
    values[0] = fExpression.EvaluateBitwise(lanes);
    values[1] = ~values[0];
  }

  bool Encode(TEncoder& encoder, const std::vector<int>& inputs, TPoller& poller, TSatGoals& goals) override {
    const std::optional<int> root = encoder.Encode(fExpression, inputs, poller);
    if (!root) return false;
    goals.Clauses = {{{*root}}, {{-*root}}};
    return true;
  }

 private:
  const TCompiledExpression& fExpression;
};

}  // namespace

TClassification Classify(const TCompiledExpression& expression, const TVariableValues& fixed,
                         const TAnalysisControl& control, TMethod method) {
  TClassification result;
  const TFreeVariables free(expression.Variables(), fixed);
  result.Variables = expression.Variables();
  for (const std::optional<bool>& value : free.Fixed) result.Fixed.push_back(value.has_value());
  TPoller poller(control);
  TClassifyQuestion question(expression);
  TWitnesses found = FindWitnesses(question, free, method, poller);
  if (found.StoppedInSolver) {
    result = TClassification{};
    result.Status = TAnalysisStatus::CANCELLED;
    return result;
  }
  result.TrueWitness = std::move(found.Found[0]);
  result.FalseWitness = std::move(found.Found[1]);
  result.Counted = found.Counted;
  result.Rows = found.Rows;
  result.TrueRows = found.TrueRows[0];
  if (found.Status == TAnalysisStatus::CANCELLED) {
    result.Status = TAnalysisStatus::CANCELLED;
    return result;
  }
  if (result.TrueWitness) Confirm(expression.Evaluate(*result.TrueWitness));
  if (result.FalseWitness) Confirm(!expression.Evaluate(*result.FalseWitness));
  result.Class = !result.FalseWitness  ? TFunctionClass::TAUTOLOGY
                 : !result.TrueWitness ? TFunctionClass::CONTRADICTION
                                       : TFunctionClass::SATISFIABLE;
  return result;
}

}  // namespace analysis

TClassification TBooleanAnalyser::Classify(const TCompiledExpression& expression,
                                           const TVariableValues& fixed,
                                           const TAnalysisControl& control) const {
  return analysis::Classify(expression, fixed, control);
}
