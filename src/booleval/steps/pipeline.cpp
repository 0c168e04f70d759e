// The pipeline of steps: the six steps in order on the fields they share, the failure of a step,
// and the logging operations the steps use.
#include <utility>

#include "booleval_steps.h"
#include "call.h"
#include "events.h"
#include "failures.h"

bool TSteppedEvaluator::FailWith(TFailure fault) { return Fail(fault.Position, std::move(fault.Message)); }

void TSteppedEvaluator::Log(const std::string& line) const { LogLine(OnLog, line); }

void TSteppedEvaluator::DumpTokenArray(const TTokenList& list) const { LogTokenList(OnLog, list); }

bool TSteppedEvaluator::EvaluateBySteps(const std::string& expression, bool& result) {
  const TCall call(*this, expression);
  result = false;
  fSource = expression;
  fSrcList.clear();
  bool failed = CheckBrackets(fSource);
  if (!failed) failed = Normalise(fSource, fNormalised);
  if (!failed) failed = Tokenise(fNormalised, fSrcList);
  if (!failed) failed = CheckSyntax(fSrcList);
  if (!failed) failed = ResolveVariables(fSrcList);
  if (!failed) failed = Reduce(fSrcList, 0);
  if (!failed) result = IsTrueText(fSrcList.front().Value);
  return failed;
}
