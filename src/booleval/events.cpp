// The owner's events: the lines logged and the values asked for.
#include "events.h"

std::string KindName(TTokenKind kind) {
  switch (kind) {
    case TTokenKind::BO:
      return "BO";
    case TTokenKind::BC:
      return "BC";
    case TTokenKind::INFIXOP:
      return "INFIXOP";
    case TTokenKind::VAR:
      return "VAR";
    case TTokenKind::CONST:
      return "CONST";
    case TTokenKind::PREFIXOP:
      return "PREFIXOP";
  }
  return "";
}

std::string TokenToStr(const TToken& token) {
  std::string line;
  line.reserve(token.Text.size() + token.Value.size() + 40);
  line += '"';
  line += token.Text;
  line += "\", \"";
  line += token.Value;
  line += "\", ";
  line += std::to_string(token.Position);
  line += ", ";
  line += std::to_string(token.Length);
  line += ", ";
  line += KindName(token.Kind);
  return line;
}

void LogLine(const TLogEvent& onLog, const std::string& line) {
  if (const TLogEvent handler = onLog) handler(line);
}

void LogTokenList(const TLogEvent& onLog, const TTokenList& list) {
  if (list.empty()) {
    LogLine(onLog, "DumpTokenArray FAILED: Empty list");
    return;
  }
  for (const TToken& token : list) LogLine(onLog, TokenToStr(token));
}

std::optional<TFailure> AskValue(const TGetValueEvent& onGetValue, const std::string& name,
                                 std::int32_t position, bool& value) {
  if (!onGetValue) return UnassignedFault(position);
  bool abort = false;
  value = true;
  const TGetValueEvent handler = onGetValue;
  handler(name, abort, value);
  if (abort) return AbortFault(position);
  return std::nullopt;
}
