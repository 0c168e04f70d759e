// Fuzz target for the evaluator: every input must end as a result or as a failure that the
// language explains, the same through Evaluate's compact engine and through the steps one by one,
// and both must agree with an independent reading of the language below.
//
// Properties checked on every input, for Evaluate, for EvaluateBySteps and, on inputs short enough
// for their quadratic cost, for the steps with the literal splicing reduction and for the trace of
// an evaluation (Trace), whose every step must also put its value where its part stood:
// - it never throws and never logs (no consistency guard fires on checked input);
// - a success of the steps leaves one CONST token holding the result;
// - a failure has ErrorPos in 1..length, -1 for the whitespace failure, or 0 for the empty
//   input, and its message is one of the evaluator's own, with that position as its number;
// - OnGetValue is asked each distinct name once, in order of first occurrence, with abort false
//   and value true on entry; without a handler the first variable is reported;
// - outcome, position, message and the names asked are the same on every path, and equal those of
//   the reference evaluator, a recursive-descent parser written from the language's grammar
//   (skipped for deeper nesting).
// And of the other entry points: Compile fails exactly where the checks fail, and otherwise its
// program gives Evaluate's result under Evaluate's answers; DumpTokens fails as the checks fail, and
// otherwise logs the tokens that the steps make.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "booleval_steps.h"

namespace {

// Deeper bracket nesting than this is left to the properties that need no parser.
constexpr int kMaxReferenceDepth = 2500;

// The owner's answer for a name: derived from the name alone, so that the reference agrees.
struct TAnswer {
  bool abort;
  bool value;
};

TAnswer AnswerFor(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return {hash % 16 == 0, ((hash >> 8) & 1) != 0};
}

[[noreturn]] void Fault(const std::string& expression, const std::string& what) {
  std::fprintf(stderr, "property violated: %s\ninput (%zu bytes):", what.c_str(), expression.size());
  for (const char c : expression) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

// What an evaluation gave, in comparable form.
struct TOutcome {
  bool failed = false;
  bool result = false;
  std::int32_t errorPos = 0;
  std::string message;
  std::vector<std::string> asked;
};

// The reference: the language read straight from its grammar,
//   expression := term { ("&" | "^") term }    "&" before "^", each left to right
//   term       := [ "¬" ] primary
//   primary    := TRUE | FALSE | variable | "(" expression ")"
// after the text checks (brackets, surrounding whitespace, characters outside the language).
namespace reference {

enum class TSym { Open, Close, And, Or, Not, Constant, Variable };

struct TTok {
  TSym sym;
  std::string word;
  std::int32_t position;
};

bool IsOperandStart(TSym sym) {
  return sym == TSym::Open || sym == TSym::Not || sym == TSym::Constant || sym == TSym::Variable;
}
bool IsOperandEnd(TSym sym) { return sym == TSym::Close || sym == TSym::Constant || sym == TSym::Variable; }

class TParser {
 public:
  TParser(const std::vector<TTok>& toks, const std::map<std::string, bool>* values)
      : fToks(toks), fValues(values) {}

  // The value of the whole list, or the position of the first token the grammar does not allow.
  bool Parse() {
    const bool value = Expression();
    if (!fErrorAt && fNext < fToks.size()) FailAt(fNext);
    return value;
  }
  std::int32_t ErrorAt() const { return fErrorAt; }

 private:
  bool Expression() {
    bool anyTerm = false;
    bool term = Term();
    while (!fErrorAt && fNext < fToks.size() &&
           (fToks[fNext].sym == TSym::And || fToks[fNext].sym == TSym::Or)) {
      const bool isAnd = fToks[fNext++].sym == TSym::And;
      const bool operand = Term();
      if (isAnd) {
        term = term && operand;
      } else {
        anyTerm = anyTerm || term;
        term = operand;
      }
    }
    return anyTerm || term;
  }
  bool Term() {
    bool negate = false;
    if (fNext < fToks.size() && fToks[fNext].sym == TSym::Not) {
      negate = true;
      ++fNext;
    }
    return Primary() != negate;
  }
  bool Primary() {
    if (fErrorAt) return false;
    if (fNext >= fToks.size()) {
      FailAt(fToks.size() - 1);
      return false;
    }
    const TTok& tok = fToks[fNext];
    switch (tok.sym) {
      case TSym::Constant:
        ++fNext;
        return tok.word == "TRUE";
      case TSym::Variable:
        ++fNext;
        return fValues ? fValues->at(tok.word) : false;
      case TSym::Open: {
        ++fNext;
        const bool value = Expression();
        if (fErrorAt) return false;
        if (fNext >= fToks.size() || fToks[fNext].sym != TSym::Close) {
          FailAt(fNext < fToks.size() ? fNext : fToks.size() - 1);
          return false;
        }
        ++fNext;
        return value;
      }
      default:
        FailAt(fNext);
        return false;
    }
  }
  void FailAt(std::size_t index) {
    if (!fErrorAt) fErrorAt = fToks[index].position;
  }

  const std::vector<TTok>& fToks;
  const std::map<std::string, bool>* fValues;
  std::size_t fNext = 0;
  std::int32_t fErrorAt = 0;
};

// The expected outcome, or nothing when the nesting is too deep for the parser.
std::optional<TOutcome> Evaluate(const std::string& s, bool withHandler) {
  TOutcome out;
  auto fail = [&out](std::int32_t position, std::string message) {
    out.failed = true;
    out.errorPos = position;
    out.message = std::move(message);
    return out;
  };
  const auto length = static_cast<std::int32_t>(s.size());
  auto at = [&s](std::int32_t i) { return s[static_cast<std::size_t>(i)]; };

  int depth = 0;
  int deepest = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (at(i) == '(') deepest = std::max(deepest, ++depth);
    if (at(i) == ')' && --depth < 0) return fail(i + 1, "Parenthesis error at " + std::to_string(i + 1));
  }
  if (depth != 0) return fail(length, "Unmatched Parenthesis error at " + std::to_string(length + 1));

  auto isBlankish = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (length > 0 && (isBlankish(s.front()) || isBlankish(s.back())))
    return fail(-1, "Leading or trailing whitespace detected");
  if (length == 0) return fail(0, "Empty expression detected");

  std::vector<TTok> toks;
  for (std::int32_t i = 0; i < length;) {
    char c = at(i);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c >= 'A' && c <= 'Z') {
      std::string word;
      std::int32_t j = i;
      for (; j < length; ++j) {
        char d = at(j);
        if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 32);
        if (d < 'A' || d > 'Z') break;
        word += d;
      }
      const TSym sym = (word == "TRUE" || word == "FALSE") ? TSym::Constant : TSym::Variable;
      toks.push_back({sym, word, i + 1});
      i = j;
      continue;
    }
    switch (c) {
      case ' ':
        break;
      case '(':
        toks.push_back({TSym::Open, "", i + 1});
        break;
      case ')':
        toks.push_back({TSym::Close, "", i + 1});
        break;
      case '&':
        toks.push_back({TSym::And, "", i + 1});
        break;
      case '^':
        toks.push_back({TSym::Or, "", i + 1});
        break;
      case '\xAC':
        toks.push_back({TSym::Not, "", i + 1});
        break;
      default:
        return fail(i + 1, "Syntax error at " + std::to_string(i + 1));
    }
    ++i;
  }

  // Blanks only: whitespace at the ends was rejected, so there is at least one token.
  auto syntaxError = [&fail](std::int32_t position) {
    return fail(position, "Syntax error at " + std::to_string(position));
  };
  if (!IsOperandStart(toks.front().sym)) return syntaxError(toks.front().position);
  if (!IsOperandEnd(toks.back().sym)) return syntaxError(toks.back().position);
  if (deepest > kMaxReferenceDepth) return std::nullopt;
  TParser checker(toks, nullptr);
  checker.Parse();
  if (checker.ErrorAt()) return syntaxError(checker.ErrorAt());

  std::map<std::string, bool> values;
  for (const TTok& tok : toks) {
    if (tok.sym != TSym::Variable || values.count(tok.word)) continue;
    if (!withHandler)
      return fail(tok.position,
                  "Event unassigned! Unable to obtain variable value at " + std::to_string(tok.position));
    out.asked.push_back(tok.word);
    const TAnswer answer = AnswerFor(tok.word);
    if (answer.abort)
      return fail(tok.position,
                  "User requested abort whilst obtaining value " + std::to_string(tok.position));
    values[tok.word] = answer.value;
  }
  TParser evaluator(toks, &values);
  out.result = evaluator.Parse();
  return out;
}

}  // namespace reference

// The ways through the evaluator: its compact engine, the steps one by one, and the steps with
// the literal splicing reduction instead of Reduce.
enum class TPath { Compact, Steps, Splicing, Trace };

const char* NameOf(TPath path) {
  switch (path) {
    case TPath::Compact:
      return "Evaluate";
    case TPath::Steps:
      return "EvaluateBySteps";
    case TPath::Splicing:
      return "the steps with splicing";
    case TPath::Trace:
      return "Trace";
  }
  return "";
}

// Exposes the splicing reduction.
struct TSplicingEvaluator : TSteppedEvaluator {
  // The pipeline of EvaluateBySteps, with ReduceBySplicing in place of Reduce.
  bool Run(const std::string& expression, bool& result) {
    result = false;
    std::string normalised;
    TTokenList& list = fList;
    list.clear();
    const bool failed = CheckBrackets(expression) || Normalise(expression, normalised) ||
                        Tokenise(normalised, list) || CheckSyntax(list) || ResolveVariables(list);
    if (failed) return true;
    ReduceBySplicing(list, 0);
    result = IsTrueText(list.front().Value);
    return false;
  }
  TTokenList fList;
};

// Each step of a trace puts its value where its part stood in the expression before it, and the
// last expression is the result.
void CheckTrace(const std::string& expression, const TEvaluationTrace& trace) {
  for (std::size_t i = 0; i < trace.Steps.size(); ++i) {
    const TEvaluationStep& step = trace.Steps[i];
    const std::string& before = trace.Before(i);
    const std::size_t start = static_cast<std::size_t>(step.PartStart);
    if (step.PartStart < 0 || start + step.Part.size() > before.size() ||
        before.compare(start, step.Part.size(), step.Part) != 0)
      Fault(expression, "a step's part is not where it says in the expression before it");
    if (step.Expression !=
        before.substr(0, start) + (step.Value ? "TRUE" : "FALSE") + before.substr(start + step.Part.size()))
      Fault(expression, "a step's expression is not the one before it with the part replaced");
  }
  const std::string& last = trace.Steps.empty() ? trace.Start : trace.Steps.back().Expression;
  if (last != (trace.Result ? "TRUE" : "FALSE")) Fault(expression, "a trace that does not end in its result");
}

// Runs the evaluator under test on one path, with or without a handler, checking what holds for
// any input.
TOutcome RunEvaluator(const std::string& expression, bool withHandler, TPath path) {
  TSplicingEvaluator evaluator;
  TOutcome out;
  std::vector<std::string> logged;
  evaluator.OnLog = [&logged](const std::string& line) { logged.push_back(line); };
  if (withHandler) {
    evaluator.OnGetValue = [&](const std::string& name, bool& abort, bool& value) {
      if (abort || !value) Fault(expression, "OnGetValue entered with abort true or value false");
      out.asked.push_back(name);
      const TAnswer answer = AnswerFor(name);
      abort = answer.abort;
      value = answer.value;
    };
  }
  bool result = true;
  try {
    switch (path) {
      case TPath::Compact:
        out.failed = evaluator.Evaluate(expression, result);
        break;
      case TPath::Steps:
        out.failed = evaluator.EvaluateBySteps(expression, result);
        break;
      case TPath::Splicing:
        out.failed = evaluator.Run(expression, result);
        break;
      case TPath::Trace: {
        const TEvaluationTrace trace = evaluator.Trace(expression);
        if (trace.Status == TTraceStatus::TOO_LONG)
          Fault(expression, "a short expression refused as too long");
        out.failed = trace.Status == TTraceStatus::FAILED;
        result = trace.Result;
        if (!out.failed) CheckTrace(expression, trace);
        break;
      }
    }
  } catch (const std::exception& error) {
    Fault(expression, std::string("exception out of ") + NameOf(path) + ": " + error.what());
  }
  out.result = result;
  out.errorPos = evaluator.ErrorPos();
  out.message = evaluator.ErrorMessage();

  if (!logged.empty()) Fault(expression, std::string(NameOf(path)) + " logged a line: " + logged.front());
  const std::set<std::string> distinct(out.asked.begin(), out.asked.end());
  if (distinct.size() != out.asked.size()) Fault(expression, "a name was asked twice");

  if (out.failed) {
    if (result) Fault(expression, "a failure with the result true");
    const std::int32_t length = static_cast<std::int32_t>(expression.size());
    const std::int32_t pos = out.errorPos;
    const std::string number = std::to_string(pos);
    bool known = false;
    if (pos == -1) {
      known = out.message == "Leading or trailing whitespace detected";
    } else if (pos == 0) {
      known = length == 0 && out.message == "Empty expression detected";
    } else if (pos >= 1 && pos <= length) {
      known =
          out.message == "Parenthesis error at " + number || out.message == "Syntax error at " + number ||
          out.message == "User requested abort whilst obtaining value " + number ||
          out.message == "Event unassigned! Unable to obtain variable value at " + number ||
          (pos == length && out.message == "Unmatched Parenthesis error at " + std::to_string(length + 1));
    }
    if (!known)
      Fault(expression, "failure " + number + " \"" + out.message + "\" is not one the input explains");
  } else {
    if (path != TPath::Compact) {
      const TTokenList& left = path == TPath::Splicing ? evaluator.fList : evaluator.Tokens();
      if (left.size() != 1 || left[0].Kind != TTokenKind::CONST ||
          left[0].Value != (result ? "TRUE" : "FALSE"))
        Fault(expression, "a success that does not end with the one CONST token of its result");
    }
    if (!out.message.empty() || out.errorPos != 0) Fault(expression, "a success that set the error fields");
  }
  return out;
}

// Compile and DumpTokens against what Evaluate gave with the handler.
void CheckOtherEntryPoints(const std::string& expression, const TOutcome& evaluated) {
  // With a handler, a failure that asked nothing is a failure of the checks.
  const bool checksFailed = evaluated.failed && evaluated.asked.empty();
  TBooleanEvaluator compiling;
  int events = 0;
  compiling.OnGetValue = [&](const std::string&, bool&, bool&) { ++events; };
  compiling.OnLog = [&](const std::string&) { ++events; };
  const std::optional<TCompiledExpression> compiled = compiling.Compile(expression);
  if (events != 0) Fault(expression, "Compile called an event");
  if (compiled.has_value() == checksFailed) Fault(expression, "Compile and Evaluate disagree on the checks");
  if (checksFailed &&
      (compiling.ErrorPos() != evaluated.errorPos || compiling.ErrorMessage() != evaluated.message))
    Fault(expression, "Compile fails elsewhere than Evaluate: " + compiling.ErrorMessage());
  if (compiled && !evaluated.failed) {
    if (compiled->Variables() != evaluated.asked)
      Fault(expression, "Compile's variables are not the names asked");
    std::vector<bool> values;
    for (const std::string& name : evaluated.asked) values.push_back(AnswerFor(name).value);
    if (compiled->Evaluate(values) != evaluated.result) Fault(expression, "the program gives another result");
  }

  TSteppedEvaluator dumping;
  std::vector<std::string> lines;
  dumping.OnLog = [&](const std::string& line) { lines.push_back(line); };
  const bool dumpFailed = dumping.DumpTokens(expression);
  if (dumpFailed != checksFailed || (checksFailed && dumping.ErrorMessage() != evaluated.message))
    Fault(expression, "DumpTokens and Evaluate disagree on the checks");
  if (!dumpFailed) {
    TTokenList list;
    dumping.Tokenise(UpperCase(expression), list);
    std::vector<std::string> expected;
    for (const TToken& token : list) expected.push_back(TokenToStr(token));
    if (lines != expected) Fault(expression, "DumpTokens logs other tokens than Tokenise makes");
  }
}

void Compare(const std::string& expression, const TOutcome& got, const TOutcome& want, const char* run) {
  auto describe = [](const TOutcome& o) {
    std::string text = o.failed ? "failed " + std::to_string(o.errorPos) + " \"" + o.message + "\""
                                : std::string("result ") + (o.result ? "true" : "false");
    text += ", asked";
    for (const std::string& name : o.asked) text += " " + name;
    return text;
  };
  if (got.failed != want.failed || got.result != want.result || got.errorPos != want.errorPos ||
      got.message != want.message || got.asked != want.asked)
    Fault(expression, std::string(run) + ": got " + describe(got) + "; expected " + describe(want));
}

}  // namespace

// The steps with splicing, and the trace, copy the list once per operator: only for inputs this short.
constexpr std::size_t kMaxSplicingInput = 512;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string expression(reinterpret_cast<const char*>(data), size);
  std::vector<TPath> paths = {TPath::Compact, TPath::Steps};
  if (size <= kMaxSplicingInput) {
    paths.push_back(TPath::Splicing);
    paths.push_back(TPath::Trace);
  }

  for (const bool withHandler : {true, false}) {
    const char* run = withHandler ? "handler" : "no handler";
    const std::optional<TOutcome> want = reference::Evaluate(expression, withHandler);
    std::optional<TOutcome> compact;
    for (const TPath path : paths) {
      const TOutcome got = RunEvaluator(expression, withHandler, path);
      if (want) Compare(expression, got, *want, (std::string(run) + ", " + NameOf(path)).c_str());
      if (compact) Compare(expression, got, *compact, (std::string(run) + ", against Evaluate").c_str());
      if (path == TPath::Compact) compact = got;
    }
    if (withHandler) CheckOtherEntryPoints(expression, *compact);
    // Without a handler the outcome differs only where a variable is first met.
    if (compact->asked.empty()) break;
  }
  return 0;
}
