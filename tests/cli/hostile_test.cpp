// tarnivel-cli under hostile input: malformed UTF-8, NUL bytes, characters that a terminal shows
// two columns wide, expressions of megabytes, runs of a million brackets, a name of a megabyte, a
// hundred thousand variables and very long answer lines.
//
// Linux passes at most 128 KiB in one argument, so the larger arguments go straight to
// RunCommandLine, the program's whole work, which main only hands its arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace {

const std::string kNot = "\u00AC";
const std::string kReplacement = "\uFFFD";

// count copies of piece.
std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The expression and its caret line as the error stream shows them; column is where the caret
// stands on a terminal, counted from 0 after the prefix.
std::string Caret(const std::string& prefix, const std::string& shown, std::size_t column) {
  return prefix + shown + "\n" + std::string(prefix.size() + column, ' ') + "^\n";
}

// A malformed sequence is one character, shown as U+FFFD, for each maximal prefix of a
// well-formed sequence, or for each byte that cannot start one; positions and the caret count
// those characters.
TEST(CliHostile, MalformedUtf8IsRejectedWhereItStands) {
  struct TRow {
    const char* name;
    std::string bytes;
    std::size_t characters;
  };
  const TRow rows[] = {
      {"a lone continuation byte", "\x80", 1},
      {"another lone continuation byte", "\xBF", 1},
      {"two continuation bytes", "\x80\xBF", 2},
      {"an overlong '/' in two bytes", "\xC0\xAF", 2},
      {"an overlong in two bytes from C1", "\xC1\xBF", 2},
      {"an overlong '/' in three bytes", "\xE0\x80\xAF", 3},
      {"an overlong '/' in four bytes", "\xF0\x80\x80\xAF", 4},
      {"two bytes cut short", "\xC3", 1},
      {"three bytes cut short", "\xE2\x86", 1},
      {"four bytes cut short", "\xF0\x9F\x98", 1},
      {"a high surrogate", "\xED\xA0\x80", 3},
      {"a low surrogate", "\xED\xBF\xBF", 3},
      {"a surrogate pair encoded as two characters", "\xED\xA0\xBD\xED\xB8\x80", 6},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"F5", "\xF5", 1},
      {"F8 with a five-byte tail", "\xF8\x88\x80\x80\x80", 5},
      {"FE FF", "\xFE\xFF", 2},
      {"FF", "\xFF", 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string shown = Repeat(kReplacement, row.characters);
    const std::string end = std::to_string(row.characters + 1);

    // Counted before a ")" too many: the bracket check runs first.
    const std::string before = row.bytes + ")";
    TRun run = RunCli({before});
    EXPECT_EQ(run.Out, Lines({Echo(shown + ")"), kFailed, "Parenthesis error at " + end}));
    EXPECT_EQ(run.Err, Caret("", shown + ")", row.characters));
    EXPECT_EQ(run.Status, 2);
    run = RunCli({}, before + "\n");
    EXPECT_EQ(run.Err, Caret("line 1: ", shown + ")", row.characters));

    // Rejected itself, after a NOT sign of two bytes and one character; a sequence cut short at
    // the end of a line does not take the line end with it.
    const std::string after = kNot + "a & " + row.bytes;
    run = RunCli({after});
    EXPECT_EQ(run.Out, Lines({Echo(kNot + "a & " + shown), kFailed, "Syntax error at 6"}));
    EXPECT_EQ(run.Err, Caret("", kNot + "a & " + shown, 5));
    run = RunCli({}, after + "\ntrue\n");
    EXPECT_EQ(run.Out,
              Lines({Echo(kNot + "a & " + shown), kFailed, "Syntax error at 6", Echo("true"), kSucceeded,
                     "Return value: True", "Evaluated 2 expressions: 1 True, 0 False, 1 failed"}));
    EXPECT_EQ(run.Err, Caret("line 1: ", kNot + "a & " + shown, 5));
  }
}

// A terminal shows CJK, fullwidth forms and emoji two columns wide and a combining mark on the
// character before it: the caret counts columns, not characters.
TEST(CliHostile, TheCaretStandsUnderTheCharacterAtFault) {
  struct TRow {
    const char* name;
    std::string expression;
    std::string shown;
    std::string message;
    std::size_t column;
  };
  const TRow rows[] = {
      {"CJK before a ')' too many", "\u4E2D )", "\u4E2D )", "Parenthesis error at 3", 3},
      {"emoji before a ')' too many", "\U0001F600\U0001F600)", "\U0001F600\U0001F600)",
       "Parenthesis error at 3", 4},
      {"fullwidth letters", "\uFF21\uFF22)", "\uFF21\uFF22)", "Parenthesis error at 3", 4},
      {"CJK outside the basic plane before the last character", "(\U00020000 ^ a", "(\U00020000 ^ a",
       "Unmatched Parenthesis error at 7", 6},
      {"a combining mark takes no column", "e\u0301)", "e\u0301)", "Parenthesis error at 3", 1},
      {"emoji, a combining mark and malformed UTF-8", "\U0001F600\U0001F600e\u0301\x80)",
       "\U0001F600\U0001F600e\u0301" + kReplacement + ")", "Parenthesis error at 6", 6},
      {"the wide character at fault", "a & \u4E2D", "a & \u4E2D", "Syntax error at 5", 4},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = RunCli({row.expression});
    EXPECT_EQ(run.Out, Lines({Echo(row.shown), kFailed, row.message}));
    EXPECT_EQ(run.Err, Caret("", row.shown, row.column));
  }
}

// A character that shows nothing on a terminal would leave the caret under the next one: the
// caret display writes it as its code. A combining mark on the character before it shows, unless
// it is the character at fault.
TEST(CliHostile, InvisibleCharactersAreShownByTheirCode) {
  struct TRow {
    const char* name;
    std::string expression;
    std::string echoed;
    std::string message;
    std::string shown;  // in the caret display
    std::size_t column;
  };
  const TRow rows[] = {
      {"a zero-width space at fault", "a\u200B & b", "a\u200B & b", "Syntax error at 2", "a<U+200B> & b", 1},
      {"a zero-width joiner at fault", "a & \u200Db", "a & \u200Db", "Syntax error at 5", "a & <U+200D>b", 4},
      {"a byte-order mark at the start", "\uFEFFa", "\uFEFFa", "Syntax error at 1", "<U+FEFF>a", 0},
      {"a zero-width space before the fault", "\u200B)", "\u200B)", "Parenthesis error at 2", "<U+200B>)", 8},
      {"a right-to-left override before the fault", "a\u202E)", "a<U+202E>)", "Parenthesis error at 3",
       "a<U+202E>)", 9},
      {"a combining mark with no character before it", "\u0301a", "\u0301a", "Syntax error at 1", "<U+0301>a",
       0},
      {"a combining mark after a control character", "\t\u0301)", "\u2409\u0301)", "Parenthesis error at 3",
       "\u2409<U+0301>)", 9},
      {"a combining mark at fault, after its letter", "ae\u0301", "ae\u0301", "Syntax error at 3",
       "ae<U+0301>", 2},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = RunCli({row.expression});
    EXPECT_EQ(run.Out, Lines({Echo(row.echoed), kFailed, row.message}));
    EXPECT_EQ(run.Err, Caret("", row.shown, row.column));
  }
}

// A NUL byte on a line is a character like any other: it neither ends the line nor the text, and
// the echo line and the caret display show it as a visible picture.
TEST(CliHostile, NulBytesOnStandardInput) {
  using namespace std::string_literals;
  const TRun run = RunCli({"-s", "a=TRUE"}, "a\0b\nTRUE\0\n\0TRUE\n(\0)\nTRUE\0 & FALSE\ntrue\n"s);
  EXPECT_EQ(run.Out, Lines({Echo("a\u2400b"), kFailed, "Syntax error at 2",                          //
                            Echo("TRUE\u2400"), kFailed, "Leading or trailing whitespace detected",  //
                            Echo("\u2400TRUE"), kFailed, "Leading or trailing whitespace detected",  //
                            Echo("(\u2400)"), kFailed, "Syntax error at 2",                          //
                            Echo("TRUE\u2400 & FALSE"), kFailed, "Syntax error at 5",                //
                            Echo("true"), kSucceeded, "Return value: True",                          //
                            "Evaluated 6 expressions: 1 True, 0 False, 5 failed"}));
  EXPECT_EQ(run.Err, Caret("line 1: ", "a\u2400b", 1) + Caret("line 2: ", "TRUE\u2400", 4) +
                         Caret("line 3: ", "\u2400TRUE", 0) + Caret("line 4: ", "(\u2400)", 1) +
                         Caret("line 5: ", "TRUE\u2400 & FALSE", 4));
  EXPECT_EQ(run.Status, 2);

  // An answer with a NUL in it is neither TRUE nor FALSE.
  const TRun answered = RunCli({"-q", "a"}, "TRUE\0\nfalse\n"s);
  EXPECT_EQ(answered.Out, "Invalid answer \"TRUE\u2400\" for variable \"A\"\n");
  EXPECT_EQ(answered.Status, 2);
}

// "FALSE & ¬FALSE ^ (TRUE & FALSE) ^ " repeated to about size bytes; the NOT sign takes two bytes
// and one character, so positions and byte offsets part ways.
std::string Body(std::size_t size, std::size_t& characters) {
  const std::string piece = "FALSE & " + kNot + "FALSE ^ (TRUE & FALSE) ^ ";
  const std::size_t count = size / piece.size();
  characters = count * (piece.size() - 1);
  return Repeat(piece, count);
}

// Two expressions of about size bytes: one decided by its last operand, one whose last character
// is at fault.
struct THugeExpressions {
  explicit THugeExpressions(std::size_t size) {
    std::size_t characters = 0;
    const std::string body = Body(size, characters);
    Decided = body + kNot + "FALSE";
    Faulty = body + "1";
    At = std::to_string(characters + 1);
    CaretLine = std::string(characters, ' ') + "^\n";
  }
  std::string Decided;
  std::string Faulty;
  std::string At;         // the position of the character at fault
  std::string CaretLine;  // the caret under it
};

// Both expressions as lines of standard input.
void CheckOnStandardInput(const THugeExpressions& huge) {
  const TRun run = RunCli({}, huge.Decided + "\n" + huge.Faulty + "\r\n");
  EXPECT_EQ(run.Out,
            Lines({Echo(huge.Decided), kSucceeded, "Return value: True", Echo(huge.Faulty), kFailed,
                   "Syntax error at " + huge.At, "Evaluated 2 expressions: 1 True, 0 False, 1 failed"}));
  EXPECT_EQ(run.Err, "line 2: " + huge.Faulty + "\n        " + huge.CaretLine);
  EXPECT_EQ(run.Status, 2);
}

TEST(CliHostile, ExpressionsOfMegabytes) {
  const THugeExpressions huge(std::size_t{1} << 20);
  CheckOnStandardInput(huge);

  TRun run = RunInProcess({huge.Decided});
  EXPECT_EQ(run.Out, Lines({Echo(huge.Decided), kSucceeded, "Return value: True"}));
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Status, 0);
  run = RunInProcess({huge.Faulty});
  EXPECT_EQ(run.Out, Lines({Echo(huge.Faulty), kFailed, "Syntax error at " + huge.At}));
  EXPECT_EQ(run.Err, huge.Faulty + "\n" + huge.CaretLine);
  EXPECT_EQ(run.Status, 2);
}

// On standard input only: as arguments, ten megabytes take long in a debug build.
TEST(CliHostileSlow, ExpressionsOfTenMegabytes) {
  CheckOnStandardInput(THugeExpressions(std::size_t{10} << 20));
}

TEST(CliHostile, RunsOfAMillionBrackets) {
  constexpr std::size_t kMillion = 1'000'000;
  const std::string opens(kMillion, '(');
  const std::string closes(kMillion, ')');
  const std::string nested = opens + "a" + closes;

  // As an argument, the variable answered on standard input.
  TRun run = RunInProcess({"-q", nested}, "true\n");
  EXPECT_EQ(run.Out, "True\n");
  EXPECT_EQ(run.Status, 0);

  run = RunCli({"-s", "a=TRUE"}, nested + "\n" + closes + "\n" + opens + "\n" + opens + closes + "\n");
  EXPECT_EQ(run.Out, Lines({Echo(nested), kSucceeded, "Return value: True",                  //
                            Echo(closes), kFailed, "Parenthesis error at 1",                 //
                            Echo(opens), kFailed, "Unmatched Parenthesis error at 1000001",  //
                            Echo(opens + closes), kFailed, "Syntax error at 1000001",        //
                            "Evaluated 4 expressions: 1 True, 0 False, 3 failed"}));
  EXPECT_EQ(run.Err, Caret("line 2: ", closes, 0) + Caret("line 3: ", opens, kMillion - 1) +
                         Caret("line 4: ", opens + closes, kMillion));
  EXPECT_EQ(run.Status, 2);
}

TEST(CliHostile, AVariableNameOfAMegabyte) {
  const std::string name(std::size_t{1} << 20, 'Q');
  const std::string lower(name.size(), 'q');
  const std::string expression = kNot + name + " ^ " + lower;

  TRun run = RunInProcess({"-s", lower + "=true", "-q", expression});
  EXPECT_EQ(run.Out, "True\n");
  EXPECT_EQ(run.Status, 0);
  run = RunInProcess({"--set=" + name + "=FALSE", "-q", expression});
  EXPECT_EQ(run.Out, "True\n");
  run = RunInProcess({"-q", lower}, "TRUE\n");  // asked on standard input
  EXPECT_EQ(run.Out, "True\n");
  run = RunInProcess({"-q", lower}, "maybe\n");
  EXPECT_EQ(run.Out, "Invalid answer \"maybe\" for variable \"" + name + "\"\n");
  EXPECT_EQ(run.Status, 2);
  run = RunInProcess({"-q"}, lower + "\n");  // batch: no value
  EXPECT_EQ(run.Out, "No value set for variable \"" + name + "\" at 1\n");
  EXPECT_EQ(run.Status, 2);

  const std::string tail = "\nTry 'tarnivel-cli --help' for more information.\n";
  run = RunInProcess({"-s", lower + "=maybe", lower});
  EXPECT_EQ(run.Err, "tarnivel-cli: -s '" + lower + "=maybe': VALUE must be TRUE or FALSE" + tail);
  EXPECT_EQ(run.Status, 64);
  run = RunInProcess({"-s", lower + "\xFF=TRUE", lower});
  EXPECT_EQ(run.Err, "tarnivel-cli: -s '" + lower + kReplacement +
                         "=TRUE': NAME must be a run of the letters A to Z" + tail);
  EXPECT_EQ(run.Status, 64);
}

// V and the letters of index in base 26: a distinct name for each index.
std::string Name(std::size_t index) {
  std::string name = "V";
  do {
    name += static_cast<char>('A' + index % 26);
    index /= 26;
  } while (index > 0);
  return name;
}

// Every name is asked once, in order of first occurrence: the result is True only if every answer
// reached its own variable.
TEST(CliHostile, AHundredThousandDistinctVariablesAnsweredFromStandardInput) {
  constexpr std::size_t kNames = 100'000;
  std::string expression, answers, lastAnswer;
  std::size_t characters = 0, lastAt = 0;
  for (std::size_t i = 0; i < kNames; ++i) {
    const bool value = i % 3 == 0;
    std::string term = value ? Name(i) : kNot + Name(i);
    if (i > 0) term = " & " + term;
    lastAt = characters + term.size() - Name(i).size() - (value ? 0 : 1) + 1;
    characters += term.size() - (value ? 0 : 1);  // the NOT sign is one character in two bytes
    expression += term;
    lastAnswer = value ? "true\n" : "FALSE\n";
    answers += lastAnswer;
  }
  // Every name again, last first.
  expression += " & (";
  for (std::size_t i = kNames; i-- > 0;) expression += Name(i) + (i > 0 ? " ^ " : ")");
  TRun run = RunInProcess({"-q", expression}, answers);
  EXPECT_EQ(run.Out, "True\n");
  EXPECT_EQ(run.Status, 0);

  // One answer short: the last variable's question meets the end of the input.
  answers.resize(answers.size() - lastAnswer.size());
  run = RunInProcess({"-q", expression}, answers);
  EXPECT_EQ(run.Out, "User requested abort whilst obtaining value " + std::to_string(lastAt) + "\n");
  EXPECT_EQ(run.Status, 2);
}

// An answer of megabytes is an invalid answer, too long to be shown or held, and the answers before
// it count.
TEST(CliHostile, LongAnswerLines) {
  const std::string junk(std::size_t{10} << 20, 'x');
  const std::string padded = "TRUE" + std::string(std::size_t{1} << 20, ' ');
  for (const std::string& answer : {junk, padded}) {
    const TRun run = RunCli({"a ^ b & c"}, "\r\ntrue\r\n" + answer + "\r\nTRUE\n");
    EXPECT_EQ(run.Out, Lines({Echo("a ^ b & c"), kFailed,
                              "Invalid answer longer than 4096 bytes for variable \"C\""}));
    EXPECT_EQ(run.Err, Caret("", "a ^ b & c", 8));
    EXPECT_EQ(run.Status, 2);
  }
}

}  // namespace
