// The compact engine: the evaluation in one pass by precedence, the compiling of a postfix program,
// and the evaluator's entry points Evaluate, Compile and DumpTokens, each after the checks' one
// pass (checks.h). It strings together the scanner, the precedence parser with its sinks and the
// name table; no token list is built but the one DumpTokens logs.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "booleval.h"
#include "call.h"
#include "checks.h"
#include "events.h"
#include "failures.h"
#include "names.h"
#include "parser.h"
#include "scanner.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Evaluating.
// ---------------------------------------------------------------------------------------------

// The tokens of a text, read a few ahead of their use, so that the name table's slot of each
// variable among them is on its way from memory while the tokens before it are evaluated: a text of
// very many names would otherwise wait for memory once per name.
class TReadAhead {
 public:
  TReadAhead(std::string_view text, const TNameTable& names) : fScanner(text, true), fNames(names) {}

  // The next token, and for a VAR the mix of its name.
  bool Next(TCompactToken& token, std::uint64_t& mix) {
    while (fCount < kAhead && !fEnded) Read();
    if (fCount == 0) return false;
    token = fTokens[fFirst];
    mix = fMixes[fFirst];
    fFirst = (fFirst + 1) % kAhead;
    --fCount;
    return true;
  }

 private:
  static constexpr std::size_t kAhead = 16;

  void Read() {
    const std::size_t at = (fFirst + fCount) % kAhead;
    if (!fScanner.Next(fTokens[at])) {
      fEnded = true;
      return;
    }
    if (fTokens[at].Kind == TTokenKind::VAR)
      fMixes[at] = fNames.Prefetch(fTokens[at].Offset, fTokens[at].Length);
    ++fCount;
  }

  TScanner fScanner;
  const TNameTable& fNames;
  std::array<TCompactToken, kAhead> fTokens{};
  std::array<std::uint64_t, kAhead> fMixes{};
  std::size_t fFirst = 0;
  std::size_t fCount = 0;
  bool fEnded = false;
};

// The value of a normalised text that has passed the checks, in one pass with an explicit stack.
// Constants are read from the text; each variable's value comes from valueOf(token, lookup), which
// may end the evaluation by giving nothing.
template <typename TValueOf>
std::optional<bool> EvaluateChecked(std::string_view text, const TNameTable& names, TValueOf&& valueOf) {
  TTruthSink sink;
  TPrecedenceParser<TTruthSink> parser(sink);
  TReadAhead tokens(text, names);
  TCompactToken token;
  std::uint64_t mix = 0;
  while (tokens.Next(token, mix)) {
    if (parser.Take(token.Kind, text[token.Offset])) continue;
    if (token.Kind == TTokenKind::CONST) {
      sink.Push(token.IsTrue());
      continue;
    }
    const std::optional<bool> value = valueOf(token, names.Find(token.Offset, token.Length, mix));
    if (!value) return std::nullopt;
    sink.Push(*value);
  }
  parser.Finish();
  return sink.Value();
}

// ---------------------------------------------------------------------------------------------
// Compiling.
// ---------------------------------------------------------------------------------------------

// The program of an expression that has passed CheckExpression, with every variable free.
TCompiledExpression CompileText(std::string_view text, const TCheckFacts& facts) {
  const std::string normalised = UpperCase(std::string(text));
  TProgramSink sink;
  sink.Reserve(facts.Operands + facts.Operators);
  TPrecedenceParser<TProgramSink> parser(sink);
  TNameTable names(normalised, ExpectedNames(normalised, facts.VariableTokens));
  std::vector<std::size_t> firstOffsets;  // of each variable: in increasing order, as they are met
  TScanner scanner(normalised, true);
  TCompactToken token;
  while (scanner.Next(token)) {
    if (parser.Take(token.Kind, normalised[token.Offset])) continue;
    if (token.Kind == TTokenKind::CONST) {
      sink.PushConstant(token.IsTrue());
      continue;
    }
    const TNameTable::TLookup lookup = names.Find(token.Offset, token.Length);
    if (lookup.Found) {
      const auto index =
          std::lower_bound(firstOffsets.begin(), firstOffsets.end(), names.FirstOffset(lookup)) -
          firstOffsets.begin();
      sink.PushVariable(static_cast<std::uint32_t>(index));
    } else {
      names.Add(lookup, token.Offset, false);
      firstOffsets.push_back(token.Offset);
      sink.PushVariable(sink.AddVariable(normalised.substr(token.Offset, token.Length)));
    }
  }
  parser.Finish();
  return sink.Take();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The entry points.
// ---------------------------------------------------------------------------------------------

bool TBooleanEvaluator::Fail(std::int32_t position, std::string message) {
  fErrorPos = position;
  fErrorMsg = std::move(message);
  return true;
}

bool TBooleanEvaluator::Evaluate(const std::string& expression, bool& result) {
  const TCall call(*this, expression);
  result = false;
  TCheckFacts facts;
  if (auto fault = CheckExpression(expression, facts))
    return Fail(fault->Position, std::move(fault->Message));
  if (!facts.HasVariables) {
    result = facts.Value;
    return false;
  }

  // Handlers run from here on; the engine reads its own normalised copy, which none can change.
  const std::string normalised = UpperCase(expression);
  TNameTable names(normalised, ExpectedNames(normalised, facts.VariableTokens));
  const std::optional<bool> value = EvaluateChecked(
      normalised, names,
      [&](const TCompactToken& token, const TNameTable::TLookup& lookup) -> std::optional<bool> {
        if (lookup.Found) return names.Bit(lookup);
        bool answer = true;
        if (auto fault = AskValue(OnGetValue, normalised.substr(token.Offset, token.Length), token.Position(),
                                  answer)) {
          Fail(fault->Position, std::move(fault->Message));
          return std::nullopt;
        }
        names.Add(lookup, token.Offset, answer);
        return answer;
      });
  if (!value) return true;
  result = *value;
  return false;
}

std::optional<TCompiledExpression> TBooleanEvaluator::Compile(const std::string& expression) {
  const TCall call(*this, expression);
  TCheckFacts facts;
  if (auto fault = CheckExpression(expression, facts)) {
    Fail(fault->Position, std::move(fault->Message));
    return std::nullopt;
  }
  return CompileText(expression, facts);
}

bool TBooleanEvaluator::DumpTokens(const std::string& expression) {
  const TCall call(*this, expression);
  TCheckFacts facts;
  if (auto fault = CheckExpression(expression, facts))
    return Fail(fault->Position, std::move(fault->Message));
  const std::string normalised = UpperCase(expression);
  TTokenList list;
  TScanner scanner(normalised, true);
  TCompactToken token;
  while (scanner.Next(token)) list.push_back(TokenOf(normalised, token));
  LogTokenList(OnLog, list);
  return false;
}
