// The evaluation step by step on token lists: the operations on tokens, the six steps of the
// pipeline and the reduction engine's vocabulary. Evaluate does not run them; they are the literal
// reading of the evaluator against which its compact engine is tested, what a dump or a direct
// call asks for, and the trace of an evaluation, step by step, for a reader. The library links the evaluator
// and shares its rules (the failures, the scanner, the syntax and the precedence), so that each rule is
// written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "booleval.h"

struct TFailure;
class TTraceRecorder;

// The most steps a trace shows: an expression that takes more is refused as too long to read.
inline constexpr std::int32_t kMostTraceSteps = 2000;

// One step of an evaluation: a part of the expression reduced to its value. The part is one
// operator with its operands ("FALSE ^ TRUE", "¬TRUE"), with the brackets around them when it is
// the last operator inside a pair ("(FALSE & TRUE)"), or a pair around a lone constant ("(TRUE)").
// Expressions are written with their values in capitals, a blank on either side of & and ^, and
// none after ( and ¬ or before ).
struct TEvaluationStep {
  std::string Part;             // as it stood in the expression before the step
  std::int32_t PartStart = 0;   // 0-based index of its first character there
  bool Value = false;           // its value
  std::string Expression;       // the whole expression after the step
  std::int32_t ValueStart = 0;  // 0-based index of the value in Expression
};

// How a trace ended.
enum class TTraceStatus : std::uint8_t {
  DONE,      // every step is recorded, and Result is the value
  FAILED,    // the evaluation failed, as Evaluate fails: ErrorPos and ErrorMessage say where and why
  TOO_LONG,  // more steps than kMostTraceSteps: Note says so, and no value was asked for
};

// The trace of one evaluation: the expression with the values put in, then one step per reduction,
// in the order the literal reduction takes them (innermost brackets first, NOT before AND before
// OR, the leftmost first among equals).
struct TEvaluationTrace {
  TTraceStatus Status = TTraceStatus::FAILED;
  std::string Start;  // the expression with the values put in
  std::vector<TEvaluationStep> Steps;
  bool Result = false;
  std::string Note;  // why the expression was refused (TOO_LONG)

  // The expression before step i: Start for the first, else the one after the step before.
  const std::string& Before(std::size_t i) const { return i == 0 ? Start : Steps[i - 1].Expression; }
};

// The lines that show a trace: Start, then for each step the expression after it, padded to the
// width of Start, and beside it what was reduced: "TRUE & FALSE        FALSE ^ TRUE  =>  TRUE".
// Nothing for a trace that is not DONE.
std::vector<std::string> TraceLines(const TEvaluationTrace& trace);

// The last index of a list: its length minus 1, and -1 when it is empty.
std::int32_t LastIndex(const TTokenList& list);

// The display name of a kind ("BO" ... "PREFIXOP"); the empty string for a value outside the six.
// The evaluator defines it (and TokenToStr), as DumpTokens writes the same lines.
std::string KindName(TTokenKind kind);

// The one-line diagnostic form: "Text", "Value", Position, Length, KIND.
std::string TokenToStr(const TToken& token);

// A token made of its five fields, in declaration order.
TToken MakeToken(std::string text, std::string value, std::int32_t position, std::int32_t length,
                 TTokenKind kind);

// Appends a copy of token to list; returns the index of the added token.
std::int32_t AppendToken(TTokenList& list, const TToken& token);
std::int32_t AppendToken(TTokenList& list, TToken&& token);

// True for INFIXOP and PREFIXOP tokens.
bool IsOperator(const TToken& token);

// Binding rank from the first character of Value: NOT 1, AND 2, OR 3, anything else 255.
std::uint8_t Precedence(const TToken& token);

// True exactly when text, upper-cased, is "TRUE".
bool IsTrueText(const std::string& text);

// A new list holding copies of list[start .. start+count-1], the range first clamped to the list.
TTokenList CopyRange(const TTokenList& list, std::int32_t start, std::int32_t count);

// Why the list is not one that the checks (and, unless variablesAllowed, binding) leave: a token
// whose fields are not those the tokenizer or binding gives its kind, kinds in an order the syntax
// does not allow, or brackets that do not balance. Nothing for such a list.
std::optional<std::string> ListFault(const TTokenList& list, bool variablesAllowed);

// The program of a list that has passed CheckBrackets, Tokenise and CheckSyntax. Its VAR tokens are
// the variables, told apart by Text and numbered in order of first occurrence; its CONST tokens
// (bound variables included) are constants. Raises EEvaluationError for any other list.
TCompiledExpression CompileTokenList(const TTokenList& list);

// An evaluator that also runs the evaluation one step at a time on a token list, in the fields the
// steps share: the expression, its normalised text and the token list.
class TSteppedEvaluator : public TBooleanEvaluator {
 public:
  // The pipeline: CheckBrackets, Normalise, Tokenise, CheckSyntax, ResolveVariables and Reduce on
  // the fields, stopping at the first failure. Gives what Evaluate gives, and leaves the token list
  // as the last step that ran left it.
  bool EvaluateBySteps(const std::string& expression, bool& result);

  // Evaluates expression as Evaluate does (the same checks, the same questions through OnGetValue,
  // the same failures) by the literal reduction, and records each of its steps. An expression that
  // passes the checks but takes more than kMostTraceSteps steps is refused before any value is
  // asked, in time and memory linear in its length.
  TEvaluationTrace Trace(const std::string& expression);
  // The same with the values from values, by upper-case name, instead of OnGetValue; a name it does
  // not hold fails as it would with no handler assigned.
  TEvaluationTrace Trace(const std::string& expression, const std::map<std::string, bool>& values);

  // The token list of the current or last EvaluateBySteps.
  const TTokenList& Tokens() const { return fSrcList; }
  // The expression as the last Normalise of EvaluateBySteps wrote it: upper-cased and trimmed.
  const std::string& Normalised() const { return fNormalised; }

  // Calls OnLog with line when it is assigned.
  void Log(const std::string& line) const;
  // Logs one line per token, or "DumpTokenArray FAILED: Empty list".
  void DumpTokenArray(const TTokenList& list) const;

  // The steps, in order. Each returns true when it failed.

  // A ')' with no '(' left to match, or a '(' never closed.
  bool CheckBrackets(const std::string& text);
  // Upper-cases and trims text into normalised (always written); fails if trimming removed anything.
  bool Normalise(const std::string& text, std::string& normalised);
  // Appends one token per bracket, operator and word; fails at the first character outside the
  // language, and on the empty text.
  bool Tokenise(const std::string& text, TTokenList& list);
  // Checks the first kind, the last kind, then each neighbouring pair from the left.
  bool CheckSyntax(const TTokenList& list);
  // Binds every VAR token through OnGetValue, asking once per distinct name.
  bool ResolveVariables(TTokenList& list);
  // Rewrites list to the one CONST token holding its value. Never fails; may log warnings and
  // raise EEvaluationError when the list is inconsistent.
  bool Reduce(TTokenList& list, std::int32_t depth);

  // The reduction engine's vocabulary.

  // Indexes of the last '(' and the first ')' after it; both -1 when there is no '('.
  // Raises EEvaluationError when that '(' has no ')' after it.
  void FindInnermostBrackets(const TTokenList& list, std::int32_t& open, std::int32_t& close) const;
  // Number of operator tokens; 0 for a list of fewer than two tokens.
  std::int32_t OperatorCount(const TTokenList& list) const;
  // Index of the first operator token; -1 when there is none or fewer than two tokens.
  std::int32_t FirstOperatorIndex(const TTokenList& list) const;
  // Index of the operator to apply next: the lowest rank, leftmost among equals.
  std::int32_t SelectOperator(const TTokenList& list) const;
  // Replaces list[first .. last] with the tokens of slice; leaves list alone if that would empty it.
  void ReplaceRange(TTokenList& list, TTokenList slice, std::int32_t first, std::int32_t last) const;

 protected:
  // Reduce's two paths: the compact engine's one pass over a well-formed list (returns false, list
  // untouched, for any other list), and splicing one bracket pair or operator at a time, the
  // literal rules, for any list at all.
  bool ReduceWellFormed(TTokenList& list) const;
  void ReduceBySplicing(TTokenList& list, std::int32_t depth);

 private:
  // Records the failure as the step's own and returns true.
  bool FailWith(TFailure fault);

  std::string fSource;
  std::string fNormalised;
  TTokenList fSrcList;
  TTraceRecorder* fTrace = nullptr;  // while Trace runs: what the splicing reduction reports to
};
