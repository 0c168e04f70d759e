// Evaluate's checks in one scan over the tokens of the raw expression. A source of its own rather
// than part of evaluator.cpp: compiled there, the scan came out some percent slower on the large
// flat and grouped expressions of bench/booleval_bench.
#include "checks.h"

#include "grammar.h"
#include "parser.h"
#include "scanner.h"

// One scan over the tokens, which counts the brackets, checks the syntax and evaluates while no
// fault and no variable has shown; past a character outside the language only brackets are
// counted. The faults are then reported in the order of the checks.
std::optional<TFailure> CheckExpression(std::string_view text, TCheckFacts& facts) {
  facts = {};
  TScanner scanner(text, true);
  grammar::TSyntaxCheck syntax;
  std::int64_t open = 0;  // brackets opened and not yet closed
  TTruthSink sink;
  TPrecedenceParser<TTruthSink> parser(sink);
  bool evaluating = true;
  TCompactToken token;
  while (scanner.Next(token)) {
    syntax.Take(token.Kind, token.Position());
    switch (token.Kind) {
      case TTokenKind::BO:
        ++open;
        break;
      case TTokenKind::BC:
        if (--open < 0) return ParenthesisFault(token.Position());
        break;
      case TTokenKind::VAR:
        facts.HasVariables = true;
        ++facts.VariableTokens;
        evaluating = false;
        [[fallthrough]];
      case TTokenKind::CONST:
        ++facts.Operands;
        break;
      case TTokenKind::INFIXOP:
      case TTokenKind::PREFIXOP:
        ++facts.Operators;
        break;
    }
    if (!evaluating) continue;
    if (syntax.Broken()) {
      evaluating = false;
    } else if (!parser.Take(token.Kind, text[token.Offset])) {
      sink.Push(token.IsTrue());
    }
  }
  if (scanner.Rejected()) {
    if (auto fault = BracketFaultFrom(text, scanner.Offset(), open)) return fault;
  } else if (open != 0) {
    return UnmatchedFault(static_cast<std::int64_t>(text.size()));
  }
  if (HasSurroundingWhitespace(text)) return WhitespaceFault();
  if (text.empty()) return EmptyFault();
  if (scanner.Rejected()) return SyntaxFault(static_cast<std::int32_t>(scanner.Offset() + 1));
  if (const auto position = syntax.Fault()) return SyntaxFault(*position);
  if (evaluating) {
    parser.Finish();
    facts.Value = sink.Value();
  }
  return std::nullopt;
}
