// The program of a token list: the precedence reading of a checked list written down as a postfix
// program by the same parser and sink as Compile's.
#include <string>
#include <unordered_map>

#include "booleval_steps.h"
#include "parser.h"

TCompiledExpression CompileTokenList(const TTokenList& list) {
  if (auto why = ListFault(list, true))
    throw EEvaluationError("Cannot compile a token list that has not passed the checks: " + *why);
  TProgramSink sink;
  sink.Reserve(list.size());
  TPrecedenceParser<TProgramSink> parser(sink);
  std::unordered_map<std::string, std::uint32_t> indexOf;
  for (const TToken& token : list) {
    if (parser.Take(token.Kind, token.Value[0])) continue;
    if (token.Kind == TTokenKind::CONST) {
      sink.PushConstant(token.Value == "TRUE");
      continue;
    }
    const auto found = indexOf.find(token.Text);
    sink.PushVariable(found != indexOf.end()
                          ? found->second
                          : indexOf.emplace(token.Text, sink.AddVariable(token.Text)).first->second);
  }
  parser.Finish();
  return sink.Take();
}
