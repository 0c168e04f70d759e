// The reduction engine: rewrites a token list to the one constant that is its value.
//
// Reduce first takes the list as a well-formed expression: every token as the tokenizer (or
// binding, for a CONST) makes it, kinds in the order the syntax check allows, balanced brackets, and
// no VAR left. Every list that has passed the checks and binding is such a list, and the compact
// engine evaluates it in one pass by precedence with an explicit stack (never the call stack). The
// result is what splicing yields (brackets innermost first, NOT before AND before OR, leftmost
// first among equals), since applying an operator has no effect beyond its value and no guard can
// fire on such a list; and the list ends as splicing leaves it: the one constant itself when there
// was no operator, otherwise a result token.
//
// Any other list, which only a direct caller can hand over, is reduced by splicing itself: one
// bracket pair or operator per pass, each cut out with CopyRange, reduced by a recursive Reduce
// and put back with ReplaceRange, so that its warnings, dumps and exception are exactly those of
// the splicing rules. That path is quadratic; only such lists take it.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "booleval_steps.h"
#include "grammar.h"
#include "parser.h"
#include "scanner.h"
#include "trace_recorder.h"

namespace {

// The token at an index that the caller has checked.
const TToken& At(const TTokenList& list, std::int32_t index) { return list[static_cast<std::size_t>(index)]; }

TToken ResultToken(bool value) { return MakeToken("", UpperCase(BoolToStr(value)), 0, 0, TTokenKind::CONST); }

// Whether the token's fields are those that the tokenizer (or binding, for a CONST) gives its kind.
bool IsCanonical(const TToken& token) {
  switch (token.Kind) {
    case TTokenKind::BO:
      return token.Text == "(" && token.Value == "(";
    case TTokenKind::BC:
      return token.Text == ")" && token.Value == ")";
    case TTokenKind::INFIXOP:
      return token.Text == token.Value && (token.Value == "&" || token.Value == "^");
    case TTokenKind::PREFIXOP:
      return token.Text == token.Value && token.Value == std::string(1, kNotSign);
    case TTokenKind::CONST:
      return token.Value == "TRUE" || token.Value == "FALSE";
    case TTokenKind::VAR:
      return !token.Text.empty() && token.Value == token.Text &&
             std::all_of(token.Text.begin(), token.Text.end(),
                         [](char c) { return ClassOf(c) == TCharClass::Capital; });
  }
  return false;
}

}  // namespace

std::optional<std::string> ListFault(const TTokenList& list, bool variablesAllowed) {
  if (list.empty()) return "the list is empty";
  grammar::TSyntaxCheck syntax;
  std::size_t open = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TToken& token = list[i];
    if (!IsCanonical(token) || (!variablesAllowed && token.Kind == TTokenKind::VAR))
      return "token " + std::to_string(i) + " is malformed";
    // The index stands in for the position, which a direct caller may have set to anything.
    syntax.Take(token.Kind, static_cast<std::int32_t>(std::min<std::size_t>(i, INT32_MAX)));
    if (token.Kind == TTokenKind::BO) ++open;
    if (token.Kind == TTokenKind::BC && open-- == 0)
      return "a ')' at token " + std::to_string(i) + " closes no '('";
  }
  if (const auto index = syntax.Fault()) return "token " + std::to_string(*index) + " may not stand there";
  if (open != 0) return "a '(' is never closed";
  return std::nullopt;
}

bool TSteppedEvaluator::Reduce(TTokenList& list, std::int32_t depth) {
  // A trace follows every step of the splicing, slices included: the compact engine stands aside.
  if (fTrace != nullptr || !ReduceWellFormed(list)) ReduceBySplicing(list, depth);
  return false;
}

// Evaluates a well-formed list in one pass and rewrites it; returns false, with the list
// untouched, when the list is not well-formed.
bool TSteppedEvaluator::ReduceWellFormed(TTokenList& list) const {
  if (ListFault(list, false)) return false;
  TTruthSink sink;
  TPrecedenceParser<TTruthSink> parser(sink);
  bool sawOperator = false;
  std::size_t operandIndex = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TToken& token = list[i];
    if (parser.Take(token.Kind, token.Value[0])) {
      sawOperator = sawOperator || IsOperator(token);
    } else {  // CONST: ListFault has let no other operand through
      operandIndex = i;
      sink.Push(token.Value == "TRUE");
    }
  }
  parser.Finish();

  if (sawOperator) {
    list.assign(1, ResultToken(sink.Value()));
  } else {
    // Only brackets around one constant: splicing hands that very token back.
    TToken only = std::move(list[operandIndex]);
    list.assign(1, std::move(only));
  }
  return true;
}

void TSteppedEvaluator::ReduceBySplicing(TTokenList& list, std::int32_t depth) {
  // Brackets: the pair of the last '(' each time, so the innermost first and groups right to left.
  for (;;) {
    std::int32_t open = -1;
    std::int32_t close = -1;
    FindInnermostBrackets(list, open, close);
    if (open == -1) break;
    TTokenList slice = CopyRange(list, open + 1, close - open - 1);
    // "()" as the whole list: nothing would take its place, so the same pair would come back.
    if (slice.empty() && open == 0 && close == LastIndex(list)) break;
    if (fTrace) fTrace->Enter(open + 1);
    Reduce(slice, depth + 1);
    if (fTrace) fTrace->LeaveBrackets(open, slice.size());
    ReplaceRange(list, std::move(slice), open, close);
  }

  // Every operator but the last: the lowest rank first, the leftmost among equals.
  while (OperatorCount(list) > 1) {
    const std::int32_t k = SelectOperator(list);
    const std::int32_t first = std::max(At(list, k).Kind == TTokenKind::INFIXOP ? k - 1 : k, 0);
    const std::int32_t last = std::min(k + 1, LastIndex(list));
    TTokenList slice = CopyRange(list, first, last - first + 1);
    // An operator at the edge of a malformed list gives a slice as long as the list itself, and a
    // slice that does not shrink would be chosen again: either would repeat this step forever.
    if (slice.size() >= list.size()) break;
    const std::size_t before = slice.size();
    if (fTrace) fTrace->Enter(first);
    Reduce(slice, depth + 1);
    if (fTrace) fTrace->Leave();
    if (slice.size() >= before) break;
    ReplaceRange(list, std::move(slice), first, last);
  }

  // The last operator, applied here; an operand missing at the edge reads as not true.
  if (OperatorCount(list) > 0) {
    const std::int32_t k = FirstOperatorIndex(list);
    auto operand = [&list](std::int32_t i) {
      return i >= 0 && i <= LastIndex(list) && IsTrueText(At(list, i).Value);
    };
    std::optional<bool> result;
    std::int32_t first = k - 1;
    const std::string& symbol = At(list, k).Value;
    const char op = symbol.empty() ? '\0' : symbol[0];
    if (op == '&') {
      result = operand(k - 1) && operand(k + 1);
    } else if (op == '^') {
      result = operand(k - 1) || operand(k + 1);
    } else if (op == kNotSign) {
      result = !operand(k + 1);
      first = k;
    }
    if (result) {
      const std::int32_t last = std::min(k + 1, LastIndex(list));
      if (fTrace) fTrace->Applied(std::max(first, 0), last, *result);
      ReplaceRange(list, {ResultToken(*result)}, std::max(first, 0), last);
    }
  }

  // Consistency guards: they only log.
  if (OperatorCount(list) > 0) {
    Log("Warning: OperatorCount > 0 at function end!");
    DumpTokenArray(list);
  }
  if (list.size() > 1) Log("Warning: High(fSrcIndex) is greater than 0 at function end!");
}

void TSteppedEvaluator::FindInnermostBrackets(const TTokenList& list, std::int32_t& open,
                                              std::int32_t& close) const {
  open = -1;
  close = -1;
  std::int32_t last = LastIndex(list);
  std::int32_t o = last;
  while (o >= 0 && At(list, o).Value != "(") --o;
  if (o < 0) return;
  // The first ')' after it, or the last token, whichever comes first; nothing past the end.
  std::int32_t i = o + 1;
  while (i < last && At(list, i).Value != ")") ++i;
  if (i <= last && At(list, i).Text == ")") {
    open = o;
    close = i;
    return;
  }
  Log("--------------");
  DumpTokenArray(list);
  throw EEvaluationError("fSrcList contains unmatched brackets beyond bracket check!");
}

std::int32_t TSteppedEvaluator::OperatorCount(const TTokenList& list) const {
  if (list.size() < 2) return 0;
  return static_cast<std::int32_t>(std::count_if(list.begin(), list.end(), IsOperator));
}

std::int32_t TSteppedEvaluator::FirstOperatorIndex(const TTokenList& list) const {
  if (list.size() < 2) return -1;
  const auto found = std::find_if(list.begin(), list.end(), IsOperator);
  return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

std::int32_t TSteppedEvaluator::SelectOperator(const TTokenList& list) const {
  std::int32_t k = FirstOperatorIndex(list);
  if (k < 0) return k;
  std::uint8_t rank = Precedence(At(list, k));
  for (std::int32_t b = k + 1; b <= LastIndex(list); ++b) {
    // Only a strictly lower rank displaces: among equals the leftmost stays.
    if (IsOperator(At(list, b)) && Precedence(At(list, b)) < rank) {
      k = b;
      rank = Precedence(At(list, b));
    }
  }
  return k;
}

void TSteppedEvaluator::ReplaceRange(TTokenList& list, TTokenList slice, std::int32_t first,
                                     std::int32_t last) const {
  first = std::max(first, 0);
  last = std::min(last, LastIndex(list));
  if (first > last) return;
  // The list never becomes empty: an empty slice over the whole list changes nothing.
  if (slice.empty() && first == 0 && last == LastIndex(list)) return;
  const auto begin = list.begin() + first;
  const auto position = list.erase(begin, list.begin() + last + 1);
  list.insert(position, std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
}
