// The evaluation step by step for reading: the pipeline of steps with the literal reduction, each
// reduction recorded as it is taken, and the lines that show the trace.
#include <algorithm>
#include <string_view>
#include <utility>

#include "booleval_steps.h"
#include "call.h"
#include "checks.h"
#include "failures.h"
#include "scanner.h"
#include "trace_recorder.h"

namespace {

constexpr std::string_view kTrue = "TRUE";
constexpr std::string_view kFalse = "FALSE";

std::string_view ValueWord(bool value) { return value ? kTrue : kFalse; }

// The piece a token is written as: its value, which binding has made TRUE or FALSE for a variable.
std::string_view Piece(const TToken& token) {
  static const std::string kPieces[] = {"(", ")", "&", "^", std::string(1, kNotSign)};
  if (token.Kind == TTokenKind::CONST || token.Kind == TTokenKind::VAR)
    return ValueWord(IsTrueText(token.Value));
  for (const std::string& piece : kPieces) {
    if (token.Value == piece) return piece;
  }
  return "?";
}

// Whether a blank stands between two neighbouring pieces: none after ( and ¬, none before ).
bool BlankBetween(std::string_view left, std::string_view right) {
  return left != "(" && !(left.size() == 1 && left[0] == kNotSign) && right != ")";
}

// The number of steps a checked expression takes, or nothing once it is sure to be more than
// limit: one per operator, and one per bracket pair that holds no operator of its own (only a
// constant, or a pair inside). Linear time; memory for one flag per open pair, which the count of
// '(' bounds by limit first, since every pair is at least one step.
std::optional<std::size_t> StepCount(std::string_view text, std::size_t operators, std::size_t limit) {
  if (operators > limit) return std::nullopt;
  const std::size_t pairs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '('));
  if (pairs > limit) return std::nullopt;
  std::vector<bool> holdsOperator;  // of each open pair
  holdsOperator.reserve(pairs);
  std::size_t steps = operators;
  TScanner scanner(text, true);
  TCompactToken token;
  while (scanner.Next(token)) {
    if (token.Kind == TTokenKind::BO) {
      holdsOperator.push_back(false);
    } else if (token.Kind == TTokenKind::BC) {
      if (holdsOperator.empty()) continue;  // the checks have ruled it out
      if (!holdsOperator.back()) ++steps;
      holdsOperator.pop_back();
    } else if ((token.Kind == TTokenKind::INFIXOP || token.Kind == TTokenKind::PREFIXOP) &&
               !holdsOperator.empty()) {
      holdsOperator.back() = true;
    }
  }
  if (steps > limit) return std::nullopt;
  return steps;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The recorder.
// ---------------------------------------------------------------------------------------------

TTraceRecorder::TTraceRecorder(const TTokenList& list, TEvaluationTrace& trace) : fTrace(trace) {
  fWhole.reserve(list.size());
  for (const TToken& token : list) fWhole.push_back(Piece(token));
  fFrames.push_back({0, 0});
  fTrace.Start = Render();
}

void TTraceRecorder::Enter(std::int32_t first) {
  fFrames.push_back({fFrames.back().Offset + static_cast<std::size_t>(std::max(first, 0)), fSteps});
}

void TTraceRecorder::Leave() {
  if (fFrames.size() > 1) fFrames.pop_back();
}

void TTraceRecorder::LeaveBrackets(std::int32_t open, std::size_t inner) {
  if (fFrames.size() < 2) return;
  const TFrame slice = fFrames.back();
  fFrames.pop_back();
  const std::size_t first = fFrames.back().Offset + static_cast<std::size_t>(std::max(open, 0));
  if (fSteps > slice.StepsBefore && fPending && fPending->First == first + 1) {
    // The last operator of the pair, which the slice was: its brackets go with it, in one step.
    fPending->First = first;
    fPending->Last += 1;
    return;
  }
  // A pair around a lone constant: a step of its own.
  WriteOut();
  const std::size_t last = first + inner + 1;
  if (inner != 1 || last >= fWhole.size()) return;  // a malformed list: nothing to show
  fPending = TPending{first, last, fWhole[first + 1] == kTrue};
  ++fSteps;
}

void TTraceRecorder::Applied(std::int32_t first, std::int32_t last, bool value) {
  const std::size_t offset = fFrames.back().Offset;
  Take(offset + static_cast<std::size_t>(std::max(first, 0)),
       offset + static_cast<std::size_t>(std::max(last, 0)), value);
}

void TTraceRecorder::Take(std::size_t first, std::size_t last, bool value) {
  WriteOut();
  fPending = TPending{first, std::min(last, fWhole.size() - 1), value};
  ++fSteps;
}

void TTraceRecorder::Finish() { WriteOut(); }

void TTraceRecorder::WriteOut() {
  if (!fPending) return;
  const TPending step = *fPending;
  fPending.reset();
  const std::string& before = fTrace.Steps.empty() ? fTrace.Start : fTrace.Steps.back().Expression;
  // Where the part begins and ends in the text before, which the pieces make up.
  std::size_t at = 0, partStart = 0, partEnd = 0;
  for (std::size_t i = 0; i <= step.Last; ++i) {
    if (i > 0 && BlankBetween(fWhole[i - 1], fWhole[i])) ++at;
    if (i == step.First) partStart = at;
    at += fWhole[i].size();
  }
  partEnd = at;
  TEvaluationStep written;
  written.Part = before.substr(partStart, partEnd - partStart);
  written.PartStart = static_cast<std::int32_t>(partStart);
  written.Value = step.Value;
  // The blanks around the part stay as they were: a value is never ( or ¬.
  const std::string_view word = ValueWord(step.Value);
  written.Expression.reserve(before.size() - written.Part.size() + word.size());
  written.Expression.append(before, 0, partStart).append(word).append(before, partEnd);
  written.ValueStart = written.PartStart;
  fWhole.erase(fWhole.begin() + static_cast<std::ptrdiff_t>(step.First) + 1,
               fWhole.begin() + static_cast<std::ptrdiff_t>(step.Last) + 1);
  fWhole[step.First] = word;
  fTrace.Steps.push_back(std::move(written));
}

std::string TTraceRecorder::Render() const {
  std::string text;
  for (std::size_t i = 0; i < fWhole.size(); ++i) {
    if (i > 0 && BlankBetween(fWhole[i - 1], fWhole[i])) text += ' ';
    text += fWhole[i];
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// The trace.
// ---------------------------------------------------------------------------------------------

TEvaluationTrace TSteppedEvaluator::Trace(const std::string& expression) {
  TEvaluationTrace trace;
  {
    const TCall call(*this, expression);
    fSource = expression;
    fSrcList.clear();
    // Evaluate's own checks first, in one pass that builds nothing, so that a long expression is
    // refused before a token list of its length is built.
    TCheckFacts facts;
    if (auto fault = CheckExpression(expression, facts)) {
      FailWith(std::move(*fault));
      return trace;
    }
    if (!StepCount(expression, facts.Operators, static_cast<std::size_t>(kMostTraceSteps))) {
      trace.Status = TTraceStatus::TOO_LONG;
      trace.Note = "Too long to show step by step: more than " + std::to_string(kMostTraceSteps) + " steps";
      return trace;
    }

    bool failed = CheckBrackets(fSource);
    if (!failed) failed = Normalise(fSource, fNormalised);
    if (!failed) failed = Tokenise(fNormalised, fSrcList);
    if (!failed) failed = CheckSyntax(fSrcList);
    if (!failed) failed = ResolveVariables(fSrcList);
    if (failed) return trace;

    // The reduction reads no constant's Text; a long name would only be copied into every slice.
    for (TToken& token : fSrcList) {
      if (token.Kind == TTokenKind::CONST) token.Text = token.Value;
    }
    TTraceRecorder recorder(fSrcList, trace);
    struct TRecording {
      TTraceRecorder*& Slot;
      ~TRecording() { Slot = nullptr; }
    } recording{fTrace};
    fTrace = &recorder;
    ReduceBySplicing(fSrcList, 0);
    recorder.Finish();
  }
  trace.Status = TTraceStatus::DONE;
  trace.Result = IsTrueText(fSrcList.front().Value);
  return trace;
}

TEvaluationTrace TSteppedEvaluator::Trace(const std::string& expression,
                                          const std::map<std::string, bool>& values) {
  bool missing = false;
  TGetValueEvent ask = std::move(OnGetValue);
  struct TRestore {
    TGetValueEvent& Slot;
    TGetValueEvent& Saved;
    ~TRestore() { Slot = std::move(Saved); }
  } restore{OnGetValue, ask};
  OnGetValue = [&values, &missing](const std::string& name, bool& abort, bool& value) {
    const auto found = values.find(name);
    if (found == values.end()) {
      missing = true;
      abort = true;
    } else {
      value = found->second;
    }
  };
  TEvaluationTrace trace = Trace(expression);
  if (trace.Status == TTraceStatus::FAILED && missing) FailWith(UnassignedFault(ErrorPos()));
  return trace;
}

std::vector<std::string> TraceLines(const TEvaluationTrace& trace) {
  std::vector<std::string> lines;
  if (trace.Status != TTraceStatus::DONE) return lines;
  lines.reserve(trace.Steps.size() + 1);
  lines.push_back(trace.Start);
  const std::size_t width = trace.Start.size();
  for (const TEvaluationStep& step : trace.Steps) {
    std::string line = step.Expression;
    line.resize(std::max(width, line.size()), ' ');
    line += "  ";
    line += step.Part;
    line += "  =>  ";
    line += ValueWord(step.Value);
    lines.push_back(std::move(line));
  }
  return lines;
}
