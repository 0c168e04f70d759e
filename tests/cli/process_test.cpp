// tarnivel-cli as scripts use it: arguments and piped standard input in, output, error stream and
// exit status out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "run_cli.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(CliProcess, OneExpression) {
  const TCase cases[] = {
      {"the window's initial expression",
       {"((¬false) ^ (false & false))"},
       "",
       Lines({Echo("((¬false) ^ (false & false))"), kSucceeded, "Return value: True"}),
       "",
       0},
      {"false is status 1", {"¬TRUE"}, "", Lines({Echo("¬TRUE"), kSucceeded, "Return value: False"}), "", 1},
      {"a ')' too many",
       {")("},
       "",
       Lines({Echo(")("), kFailed, "Parenthesis error at 1"}),
       Lines({")(", "^"}),
       2},
      {"an unclosed '(' marks the last character",
       {"(A"},
       "",
       Lines({Echo("(A"), kFailed, "Unmatched Parenthesis error at 3"}),
       Lines({"(A", " ^"}),
       2},
      {"positions count characters, not bytes",
       {"¬¬a"},
       "",
       Lines({Echo("¬¬a"), kFailed, "Syntax error at 2"}),
       Lines({"¬¬a", " ^"}),
       2},
      {"a character with no Windows-1252 form is rejected where it stands",
       {"¬a ^ → b"},
       "",
       Lines({Echo("¬a ^ → b"), kFailed, "Syntax error at 6"}),
       Lines({"¬a ^ → b", "     ^"}),
       2},
      {"a Windows-1252 character outside the language",
       {"€"},
       "",
       Lines({Echo("€"), kFailed, "Syntax error at 1"}),
       Lines({"€", "^"}),
       2},
      {"malformed UTF-8 is one character, shown as U+FFFD",
       {"a & \xE2\x86 b"},
       "",
       Lines({Echo("a & \uFFFD b"), kFailed, "Syntax error at 5"}),
       Lines({"a & \uFFFD b", "    ^"}),
       2},
      {"a trailing no-break space is not whitespace to trim",
       {"a\u00A0"},
       "",
       Lines({Echo("a\u00A0"), kFailed, "Syntax error at 2"}),
       Lines({"a\u00A0", " ^"}),
       2},
      {"leading and trailing whitespace are both marked; a tab is shown",
       {" a\t"},
       "",
       Lines({Echo(" a\u2409"), kFailed, "Leading or trailing whitespace detected"}),
       Lines({" a\u2409", "^ ^"}),
       2},
      {"a tab inside",
       {"a\tb"},
       "",
       Lines({Echo("a\u2409b"), kFailed, "Syntax error at 2"}),
       Lines({"a\u2409b", " ^"}),
       2},
      {"the empty expression",
       {""},
       "",
       Lines({Echo(""), kFailed, "Empty expression detected"}),
       Lines({"", "^"}),
       2},
      {"-- ends the options",
       {"--", "-a"},
       "",
       Lines({Echo("-a"), kFailed, "Syntax error at 1"}),
       Lines({"-a", "^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// Whatever the tool writes that comes from its input shows control characters and bidirectional
// controls as symbols: the echo line, the caret display and the usage errors, in a pipe as on a
// terminal, since output that is saved is read on a terminal later.
TEST(CliProcess, ControlCharactersFromInputAreShownAsSymbols) {
  const TCase cases[] = {
      {"escape sequences that would retitle the terminal and clear the screen",
       {"a\x1b]0;T\x07 & \x1b[2J"},
       "",
       Lines({Echo("a\u241b]0;T\u2407 & \u241b[2J"), kFailed, "Syntax error at 2"}),
       Lines({"a\u241b]0;T\u2407 & \u241b[2J", " ^"}),
       2},
      {"a batch line that would move the cursor back over the result before it",
       {},
       "false\n\x1b[2A\x1b[2KReturn value: True\r\x1b[B\n",
       Lines({Echo("false"), kSucceeded, "Return value: False",
              Echo("\u241b[2A\u241b[2KReturn value: True\u240d\u241b[B"), kFailed,
              "Leading or trailing whitespace detected",
              "Evaluated 2 expressions: 0 True, 1 False, 1 failed"}),
       Lines({"line 2: \u241b[2A\u241b[2KReturn value: True\u240d\u241b[B", "        ^"}),
       2},
      {"DEL, and a C1 control (CSI) as U+FFFD",
       {"a\x7f\xc2\x9b"
        "2J"},
       "",
       Lines({Echo("a\u2421\uFFFD"
                   "2J"),
              kFailed, "Syntax error at 2"}),
       Lines({"a\u2421\uFFFD"
              "2J",
              " ^"}),
       2},
      {"bidirectional overrides and isolates by their code",
       {"a \u202E& b\u2066"},
       "",
       Lines({Echo("a <U+202E>& b<U+2066>"), kFailed, "Syntax error at 3"}),
       Lines({"a <U+202E>& b<U+2066>", "  ^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

TEST(CliProcess, VariablesFromSetAndFromPipedAnswers) {
  const TCase cases[] = {
      {"--set in any letter case, both spellings",
       {"-s", "A=true", "--set=b=FALSE", "a & ¬B"},
       "",
       Lines({Echo("a & ¬B"), kSucceeded, "Return value: True"}),
       "",
       0},
      {"the last --set for a name wins",
       {"-s", "a=false", "-sa=TRUE", "a"},
       "",
       Lines({Echo("a"), kSucceeded, "Return value: True"}),
       "",
       0},
      {"a --set for a name not in the expression is ignored",
       {"-s", "zz=TRUE", "false"},
       "",
       Lines({Echo("false"), kSucceeded, "Return value: False"}),
       "",
       1},
      {"piped answers: one per line, no prompt; an empty one is FALSE",
       {"a ^ b ^ a"},
       "\ntRuE\n",
       Lines({Echo("a ^ b ^ a"), kSucceeded, "Return value: True"}),
       "",
       0},
      {"an invalid piped answer fails the evaluation, instead of reading the next variable's",
       {"-q", "a & \u00ACb"},
       "TRUE \nFALSE\nFALSE\n",
       "Invalid answer \"TRUE \" for variable \"A\"\n",
       "",
       2},
      {"the failure marks the variable asked for",
       {"a & b"},
       "true\n FALSE\n",
       Lines({Echo("a & b"), kFailed, "Invalid answer \" FALSE\" for variable \"B\""}),
       Lines({"a & b", "    ^"}),
       2},
      {"the answer is shown with its control characters as symbols",
       {"-q", "a"},
       "\x1b]0;T\x07\n",
       "Invalid answer \"\u241b]0;T\u2407\" for variable \"A\"\n",
       "",
       2},
      {"a byte-order mark before the first answer is skipped",
       {"-q", "a"},
       "\xEF\xBB\xBFtrue\n",
       "True\n",
       "",
       0},
      {"answers may end in CR LF; the end of the input cancels with the abort message",
       {"a & b"},
       "true\r\n",
       Lines({Echo("a & b"), kFailed, "User requested abort whilst obtaining value 5"}),
       Lines({"a & b", "    ^"}),
       2},
      {"no input at all cancels the first question",
       {"x & y"},
       "",
       Lines({Echo("x & y"), kFailed, "User requested abort whilst obtaining value 1"}),
       Lines({"x & y", "^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

TEST(CliProcess, QuietAndTokens) {
  const TCase cases[] = {
      {"quiet result", {"-q", "a"}, "TRUE\n", "True\n", "", 0},
      {"quiet failure: the message alone, no caret", {"--quiet", "a &"}, "", "Syntax error at 3\n", "", 2},
      {"the token dump comes after the checks, before binding, with ¬ in UTF-8",
       {"-v", "-s", "a=true", "a & ¬b"},
       "false\n",
       Lines({Echo("a & ¬b"), R"("A", "A", 1, 1, VAR)", R"("&", "&", 3, 1, INFIXOP)",
              R"("¬", "¬", 5, 1, PREFIXOP)", R"("B", "B", 6, 1, VAR)", kSucceeded, "Return value: True"}),
       "",
       0},
      {"no dump when a check fails",
       {"--tokens", "a b"},
       "",
       Lines({Echo("a b"), kFailed, "Syntax error at 3"}),
       Lines({"a b", "  ^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

TEST(CliProcess, Batch) {
  const TCase cases[] = {
      {"every line reported, failures included, then a count",
       {"-s", "a=TRUE", "-s", "b=FALSE"},
       "a & b\ntrue ^ x\n\n(a\r\n¬a ^ b\n",
       Lines({Echo("a & b"), kSucceeded, "Return value: False",                   //
              Echo("true ^ x"), kFailed, "No value set for variable \"X\" at 8",  //
              Echo(""), kFailed, "Empty expression detected",                     //
              Echo("(a"), kFailed, "Unmatched Parenthesis error at 3",            //
              Echo("¬a ^ b"), kSucceeded, "Return value: False",                  //
              "Evaluated 5 expressions: 0 True, 2 False, 3 failed"}),
       Lines({"line 2: true ^ x", "               ^", "line 3: ", "        ^", "line 4: (a", "         ^"}),
       2},
      {"- reads standard input too; status 0 when every line was evaluated",
       {"-"},
       "true\nfalse",
       Lines({Echo("true"), kSucceeded, "Return value: True", Echo("false"), kSucceeded,
              "Return value: False", "Evaluated 2 expressions: 1 True, 1 False, 0 failed"}),
       "",
       0},
      {"quiet: one line per expression, no count",
       {"-q"},
       "true\nx\n(\n",
       Lines({"True", "No value set for variable \"X\" at 1", "Unmatched Parenthesis error at 2"}),
       "",
       2},
      {"no lines", {}, "", Lines({"Evaluated 0 expressions: 0 True, 0 False, 0 failed"}), "", 0},
      {"one byte-order mark at the start of the input is skipped",
       {"-q"},
       "\xEF\xBB\xBFtrue\r\nfalse\n",
       Lines({"True", "False"}),
       "",
       0},
      {"a second one is a character of the first line",
       {},
       "\xEF\xBB\xBF\xEF\xBB\xBFtrue\n",
       Lines({Echo("\uFEFFtrue"), kFailed, "Syntax error at 1",
              "Evaluated 1 expression: 0 True, 0 False, 1 failed"}),
       Lines({"line 1: <U+FEFF>true", "        ^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// "a ^ b ^ ... " over n variables named A, B, ... Z, AA, AB, ...
std::string Disjunction(int n) {
  std::string expression;
  for (int i = 0; i < n; ++i) {
    std::string name(1, static_cast<char>('a' + i % 26));
    if (i >= 26) name = "a" + name;
    expression += (i ? " ^ " : "") + name;
  }
  return expression;
}

// "b=FALSE c=FALSE ... y=TRUE": count variables from first, all FALSE but the last, which is lastTrue.
std::string Assignment(const std::string& first, int count, bool lastTrue) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string name(1, static_cast<char>(first[0] + i));
    text += (i ? " " : "") + name + (i + 1 == count && lastTrue ? "=TRUE" : "=FALSE");
  }
  return text;
}

TEST(CliProcess, TruthTableAndClassify) {
  const std::string table = Lines({"a      b      | Result", "FALSE  FALSE  | FALSE", "FALSE  TRUE   | FALSE",
                                   "TRUE   FALSE  | TRUE", "TRUE   TRUE   | FALSE"});
  const TCase cases[] = {
      {"a table: counting order, FALSE first, the first variable slowest",
       {"-t", "a & ¬b"},
       "",
       Lines({Echo("a & ¬b")}) + table,
       "",
       0},
      {"--classify after the table",
       {"--table", "--classify", "a & ¬b"},
       "",
       Lines({Echo("a & ¬b")}) + table +
           Lines({"Satisfiable: True in 1 of 4 rows; True when a=TRUE b=FALSE; False when a=FALSE b=FALSE"}),
       "",
       3},
      {"no variables: one row; quiet drops the echo",
       {"--table", "-q", "true"},
       "",
       Lines({"| Result", "| TRUE"}),
       "",
       0},
      {"a --set variable is held, and a long name widens its column",
       {"-t", "-s", "b=true", "a ^ b & longname"},
       "",
       Lines({Echo("a ^ b & longname"), "a      longname  | Result", "FALSE  FALSE     | FALSE",
              "FALSE  TRUE      | TRUE", "TRUE   FALSE     | TRUE", "TRUE   TRUE      | TRUE"}),
       "",
       0},
      {"a rejected expression",
       {"-t", "a & b &"},
       "",
       Lines({Echo("a & b &"), kFailed, "Syntax error at 7"}),
       Lines({"a & b &", "      ^"}),
       2},
      {"tautology",
       {"--classify", "a ^ ¬a"},
       "",
       Lines({Echo("a ^ ¬a"), "Tautology: True in all 2 rows"}),
       "",
       0},
      {"contradiction",
       {"--classify", "a & ¬a"},
       "",
       Lines({Echo("a & ¬a"), "Contradiction: False in all 2 rows"}),
       "",
       1},
      {"satisfiable",
       {"--classify", "-q", "a & b"},
       "",
       Lines({"Satisfiable: True in 1 of 4 rows; True when a=TRUE b=TRUE; False when a=FALSE b=FALSE"}),
       "",
       3},
      {"a constant: no variable to name",
       {"--classify", "-q", "TRUE"},
       "",
       Lines({"Tautology: True in its only row"}),
       "",
       0},
      {"25 are refused",
       {"--table", "-q", Disjunction(25)},
       "",
       Lines({"Too many variables for a truth table: 25 (at most 24)"}),
       "",
       2},
      {"25 with one held by --set leave 24 rows to count; the held one is not named",
       {"--classify", "-q", "-s", "a=false", Disjunction(25)},
       "",
       Lines({"Satisfiable: True in 16777215 of 16777216 rows; True when " + Assignment("b", 24, true) +
              "; False when " + Assignment("b", 24, false)}),
       "",
       3},
  };
  for (const TCase& row : cases) Check(row);
}

// A table over seven variables crosses a 64-row block; every row is checked against its cells.
TEST(CliProcess, TruthTableRowsMatchTheirCells) {
  const TRun run = RunCli({"-t", "-q", "a & ¬b ^ c & d ^ ¬(e ^ f) & g"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "a      b      c      d      e      f      g      | Result");
  int number = 0;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    bool v[7];
    for (int i = 0; i < 7; ++i) {
      std::string cell;
      cells >> cell;
      v[i] = cell == "TRUE";
      EXPECT_EQ(v[i], ((number >> (6 - i)) & 1) == 1) << "row " << number << " column " << i;
    }
    std::string bar, result;
    cells >> bar >> result;
    const bool expected = (v[0] && !v[1]) || (v[2] && v[3]) || (!(v[4] || v[5]) && v[6]);
    EXPECT_EQ(result, expected ? "TRUE" : "FALSE") << "row " << number;
    ++number;
  }
  EXPECT_EQ(number, 128);
}

TEST(CliProcess, UsageErrors) {
  const TUsage cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"-t¬"}, "unknown option '-¬'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--table=yes", "a"}, "option '--table' takes no value"},
      {{"-s"}, "option '-s' needs NAME=VALUE"},
      {{"a", "--set"}, "option '--set' needs NAME=VALUE"},
      {{"-s", "a", "a"}, "-s 'a': expected NAME=VALUE"},
      {{"-s", "a1=TRUE", "a"}, "-s 'a1=TRUE': NAME must be a run of the letters A to Z"},
      {{"--set", "true=FALSE", "a"}, "--set 'true=FALSE': TRUE and FALSE are constants, not variables"},
      {{"-s", "a=yes", "a"}, "-s 'a=yes': VALUE must be TRUE or FALSE"},
      {{"a", "&", "b"}, "more than one EXPRESSION given ('a', '&'); quote the whole expression"},
      {{"-q", "-v", "a"}, "--quiet and --tokens cannot be used together"},
      {{"--table"}, "--table needs an EXPRESSION argument or --file FILE"},
      {{"--classify", "-"}, "--classify needs an EXPRESSION argument or --file FILE"},
      // Arguments are shown with their control characters as symbols.
      {{"--\x1b]0;T\x07"}, "unknown option '--\u241b]0;T\u2407'"},
      {{"-t\x1b"}, "unknown option '-\u241b'"},
      {{"a", "\x1b[2J"}, "more than one EXPRESSION given ('a', '\u241b[2J'); quote the whole expression"},
      {{"-s", "\x1b[2J=TRUE", "a"}, "-s '\u241b[2J=TRUE': NAME must be a run of the letters A to Z"},
      {{"--set=a=\u202Etrue", "a"}, "--set 'a=<U+202E>true': VALUE must be TRUE or FALSE"},
  };
  for (const TUsage& row : cases) CheckUsage(row);
}

TEST(CliProcess, HelpAndVersion) {
  const TRun help = RunCli({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_THAT(help.Out, StartsWith("Usage: tarnivel-cli [OPTION]... [EXPRESSION]\n"));
  for (const char* status : {"\n  0   True", "\n  1   False", "\n  2   the evaluation failed",
                             "\n  3   --classify", "\n  64  usage error", "\n  66  --file or --equiv-file",
                             "\n  70  internal error", "\n  74  output could not"}) {
    EXPECT_THAT(help.Out, HasSubstr(status));
  }
  // --help wins over everything else on the line.
  EXPECT_EQ(RunCli({"a", "b", "-h"}).Out, help.Out);

  const TRun version = RunCli({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_THAT(version.Out, StartsWith("tarnivel-cli "));
}

// A full disk (/dev/full) or a closed standard output, on every path that writes.
TEST(CliProcess, OutputThatCannotBeWrittenIsAnError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"true"}, {"-t", "a ^ b ^ c"}, {"--help"}, {"--version"}}) {
    SCOPED_TRACE(args.back());
    TStdio full;
    full.StdoutPath = "/dev/full";
    TStdio closed;
    closed.CloseStdout = true;
    for (const TStdio& stdio : {full, closed}) {
      const TRun run = RunCliWith(args, stdio);
      EXPECT_EQ(run.Status, 74);
      EXPECT_THAT(run.Err, StartsWith("tarnivel-cli: cannot write the output: "));
      if (args[0].starts_with("--")) {
        EXPECT_EQ(run.Err, std::string("tarnivel-cli: cannot write the output: ") +
                               (stdio.CloseStdout ? "Bad file descriptor" : "No space left on device") +
                               "\n");
      }
    }
  }
}

// A read error ends the run with its reason, whether a line or an answer was being read; a plain
// end of input is not one.
TEST(CliProcess, ReadErrorsAreReported) {
  TStdio directory;
  directory.StdinPath = "/";
  TStdio closed;
  closed.CloseStdin = true;
  struct TRow {
    const char* name;
    std::vector<std::string> args;
    TStdio stdio;
    std::string out;
    std::string reason;
  };
  const TRow rows[] = {
      {"batch, from a directory", {"-"}, directory, "", "Is a directory"},
      {"batch, from a closed standard input", {}, closed, "", "Bad file descriptor"},
      {"an answer, from a directory", {"a"}, directory, Lines({Echo("a")}), "Is a directory"},
      {"an answer, from a closed standard input", {"-q", "a & b"}, closed, "", "Bad file descriptor"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = RunCliWith(row.args, row.stdio);
    EXPECT_EQ(run.Out, row.out);
    EXPECT_EQ(run.Err, "tarnivel-cli: cannot read standard input: " + row.reason + "\n");
    EXPECT_EQ(run.Status, 74);
  }
}

// A non-blocking pipe that is empty for a while has not ended: the program waits for the rest,
// also in the middle of a line.
TEST(CliProcess, ANonBlockingPipeIsWaitedFor) {
  TStdio stdio;
  stdio.NonBlockingStdin = true;
  stdio.Pieces = {"", "true\n", "fal", "se\n"};
  TRun run = RunCliWith({"-q"}, stdio);
  EXPECT_EQ(run.Out, Lines({"True", "False"}));
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Status, 0);

  stdio.Pieces = {"", "true\n", "fal", "se\n"};
  run = RunCliWith({"-q", "a & b"}, stdio);
  EXPECT_EQ(run.Out, "False\n");
  EXPECT_EQ(run.Status, 1);
}

}  // namespace
