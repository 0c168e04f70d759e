// Variable binding as a step on token lists: each distinct name asked once, every occurrence bound.
#include <string_view>
#include <unordered_map>
#include <utility>

#include "booleval_steps.h"
#include "events.h"
#include "failures.h"

namespace {

void Bind(TToken& token, bool value) {
  token.Value = value ? "TRUE" : "FALSE";
  token.Kind = TTokenKind::CONST;
}

}  // namespace

// One pass from the left: the first occurrence of a name asks OnGetValue (abort false, value
// true on entry) and every later occurrence takes the same answer. Fails on an abort, or when a
// name must be asked while no handler is assigned, at the first occurrence of that name.
//
// A failure (or an exception from the handler) leaves the list as if each answer had been
// written to every occurrence of its name when it was given: later occurrences of names asked
// before the failure are bound, everything else is untouched.
bool TSteppedEvaluator::ResolveVariables(TTokenList& list) {
  // Keys view the tokens' Text, which binding never changes and the list never reallocates here.
  std::unordered_map<std::string_view, bool> answers;
  auto bindAnsweredFrom = [&](std::size_t first) {
    for (std::size_t j = first; j < list.size(); ++j) {
      if (list[j].Kind != TTokenKind::VAR) continue;
      const auto found = answers.find(list[j].Text);
      if (found != answers.end()) Bind(list[j], found->second);
    }
  };

  for (std::size_t i = 0; i < list.size(); ++i) {
    TToken& token = list[i];
    if (token.Kind != TTokenKind::VAR) continue;
    const auto known = answers.find(token.Text);
    if (known != answers.end()) {
      Bind(token, known->second);
      continue;
    }
    bool value = true;
    std::optional<TFailure> fault;
    try {
      fault = AskValue(OnGetValue, token.Text, token.Position, value);
    } catch (...) {
      bindAnsweredFrom(i + 1);
      throw;
    }
    if (fault) {
      bindAnsweredFrom(i + 1);
      return FailWith(std::move(*fault));
    }
    answers.emplace(token.Text, value);
    Bind(token, value);
  }
  return false;
}
