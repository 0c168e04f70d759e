// The reduction engine: rewrites a token list to the one constant that is its value.
//
// Reduce first takes the list as a well-formed expression: balanced brackets, kinds in the
// order the syntax check allows, operands that are CONST tokens holding "TRUE" or "FALSE", and
// brackets and operators as the tokenizer makes them. Every list that has passed the checks and
// binding is such a list, and it is evaluated in one pass from the left with an explicit stack of
// open brackets (never the call stack, so nesting depth costs heap, not stack). Each frame holds
// the OR of its finished AND-terms, the AND of the term in progress, and whether a NOT waits for
// the next operand. The result is what splicing yields (brackets innermost first, NOT before AND
// before OR, leftmost first among equals), since applying an operator has no effect beyond its
// value and no guard can fire on such a list; and the list ends as splicing leaves it: the one
// constant itself when there was no operator, otherwise a result token.
//
// Any other list, which only a direct caller can hand over, is reduced by splicing itself: one
// bracket pair or operator per pass, each cut out with CopyRange, reduced by a recursive Reduce
// and put back with ReplaceRange, so that its warnings, dumps and exception are exactly those of
// the splicing rules. That path is quadratic; only such lists take it.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "booleval.h"
#include "grammar.h"

namespace {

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
    default:
      return false;
  }
}

// The state of one bracket level (or of the whole expression) during the one-pass evaluation.
struct Frame {
  bool anyTermTrue = false;  // OR of the AND-terms finished so far
  bool termTrue = true;      // AND of the operands of the term in progress
  bool negateNext = false;   // a NOT waits for the next operand

  void TakeOperand(bool value) {
    if (negateNext) {
      value = !value;
      negateNext = false;
    }
    termTrue = termTrue && value;
  }
  void EndTerm() {
    anyTermTrue = anyTermTrue || termTrue;
    termTrue = true;
  }
  bool Value() const { return anyTermTrue || termTrue; }
};

}  // namespace

bool TBooleanEvaluator::Reduce(TTokenList& list, std::int32_t depth) {
  if (!ReduceWellFormed(list)) ReduceBySplicing(list, depth);
  return false;
}

// Evaluates a well-formed list in one pass and rewrites it; returns false, with the list
// untouched, as soon as the list proves not to be well-formed.
bool TBooleanEvaluator::ReduceWellFormed(TTokenList& list) const {
  if (list.empty()) return false;
  std::vector<Frame> frames(1);
  bool sawOperator = false;
  std::size_t operandIndex = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TToken& token = list[i];
    if (!IsCanonical(token)) return false;
    const bool placed =
        i == 0 ? grammar::MayStart(token.Kind) : grammar::MayFollow(list[i - 1].Kind, token.Kind);
    if (!placed) return false;
    switch (token.Kind) {
      case TTokenKind::BO:
        frames.emplace_back();
        break;
      case TTokenKind::BC: {
        if (frames.size() == 1) return false;
        const bool value = frames.back().Value();
        frames.pop_back();
        frames.back().TakeOperand(value);
        break;
      }
      case TTokenKind::INFIXOP:
        sawOperator = true;
        if (token.Value == "^") frames.back().EndTerm();
        break;
      case TTokenKind::PREFIXOP:
        sawOperator = true;
        frames.back().negateNext = true;
        break;
      default:  // CONST: IsCanonical has let no other kind through
        operandIndex = i;
        frames.back().TakeOperand(token.Value == "TRUE");
        break;
    }
  }
  if (!grammar::MayEnd(list.back().Kind) || frames.size() != 1) return false;

  if (sawOperator) {
    list.assign(1, ResultToken(frames.front().Value()));
  } else {
    // Only brackets around one constant: splicing hands that very token back.
    TToken only = std::move(list[operandIndex]);
    list.assign(1, std::move(only));
  }
  return true;
}

void TBooleanEvaluator::ReduceBySplicing(TTokenList& list, std::int32_t depth) {
  // Brackets: the pair of the last '(' each time, so the innermost first and groups right to left.
  for (;;) {
    std::int32_t open = -1;
    std::int32_t close = -1;
    FindInnermostBrackets(list, open, close);
    if (open == -1) break;
    TTokenList slice = CopyRange(list, open + 1, close - open - 1);
    // "()" as the whole list: nothing would take its place, so the same pair would come back.
    if (slice.empty() && open == 0 && close == LastIndex(list)) break;
    Reduce(slice, depth + 1);
    ReplaceRange(list, std::move(slice), open, close);
  }

  // Every operator but the last: the lowest rank first, the leftmost among equals.
  while (OperatorCount(list) > 1) {
    const std::int32_t k = SelectOperator(list);
    const std::int32_t first = std::max(list[k].Kind == TTokenKind::INFIXOP ? k - 1 : k, 0);
    const std::int32_t last = std::min(k + 1, LastIndex(list));
    TTokenList slice = CopyRange(list, first, last - first + 1);
    // An operator at the edge of a malformed list gives a slice as long as the list itself, and a
    // slice that does not shrink would be chosen again: either would repeat this step forever.
    if (slice.size() >= list.size()) break;
    const std::size_t before = slice.size();
    Reduce(slice, depth + 1);
    if (slice.size() >= before) break;
    ReplaceRange(list, std::move(slice), first, last);
  }

  // The last operator, applied here; an operand missing at the edge reads as not true.
  if (OperatorCount(list) > 0) {
    const std::int32_t k = FirstOperatorIndex(list);
    auto operand = [&list](std::int32_t i) {
      return i >= 0 && i <= LastIndex(list) && IsTrueText(list[i].Value);
    };
    std::optional<bool> result;
    std::int32_t first = k - 1;
    const std::string& symbol = list[k].Value;
    const char op = symbol.empty() ? '\0' : symbol[0];
    if (op == '&') {
      result = operand(k - 1) && operand(k + 1);
    } else if (op == '^') {
      result = operand(k - 1) || operand(k + 1);
    } else if (op == kNotSign) {
      result = !operand(k + 1);
      first = k;
    }
    if (result)
      ReplaceRange(list, {ResultToken(*result)}, std::max(first, 0), std::min(k + 1, LastIndex(list)));
  }

  // Consistency guards: they only log.
  if (OperatorCount(list) > 0) {
    Log("Warning: OperatorCount > 0 at function end!");
    DumpTokenArray(list);
  }
  if (list.size() > 1) Log("Warning: High(fSrcIndex) is greater than 0 at function end!");
}

void TBooleanEvaluator::FindInnermostBrackets(const TTokenList& list, std::int32_t& open,
                                              std::int32_t& close) const {
  open = -1;
  close = -1;
  std::int32_t last = LastIndex(list);
  std::int32_t o = last;
  while (o >= 0 && list[o].Value != "(") --o;
  if (o < 0) return;
  // The first ')' after it, or the last token, whichever comes first; nothing past the end.
  std::int32_t i = o + 1;
  while (i < last && list[i].Value != ")") ++i;
  if (i <= last && list[i].Text == ")") {
    open = o;
    close = i;
    return;
  }
  Log("--------------");
  DumpTokenArray(list);
  throw EEvaluationError("fSrcList contains unmatched brackets beyond bracket check!");
}

std::int32_t TBooleanEvaluator::OperatorCount(const TTokenList& list) const {
  if (list.size() < 2) return 0;
  return static_cast<std::int32_t>(std::count_if(list.begin(), list.end(), IsOperator));
}

std::int32_t TBooleanEvaluator::FirstOperatorIndex(const TTokenList& list) const {
  if (list.size() < 2) return -1;
  const auto found = std::find_if(list.begin(), list.end(), IsOperator);
  return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

std::int32_t TBooleanEvaluator::SelectOperator(const TTokenList& list) const {
  std::int32_t k = FirstOperatorIndex(list);
  if (k < 0) return k;
  std::uint8_t rank = Precedence(list[k]);
  for (std::int32_t b = k + 1; b <= LastIndex(list); ++b) {
    // Only a strictly lower rank displaces: among equals the leftmost stays.
    if (IsOperator(list[b]) && Precedence(list[b]) < rank) {
      k = b;
      rank = Precedence(list[b]);
    }
  }
  return k;
}

void TBooleanEvaluator::ReplaceRange(TTokenList& list, TTokenList slice, std::int32_t first,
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
