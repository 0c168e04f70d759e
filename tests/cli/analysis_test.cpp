// tarnivel-cli's analyses as scripts use them: --table --format, --classify beyond the table,
// --equiv, --simplify, --cnf, and expressions read from files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "run_cli.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// "A ^ B ^ ... " over n variables named A to Z, then AA, BA, ...
std::string DisjunctionOfCapitals(int n) {
  std::string expression;
  for (int i = 0; i < n; ++i) {
    std::string name(1, static_cast<char>('A' + i % 26));
    if (i >= 26) name += 'A';
    expression += (i ? " ^ " : "") + name;
  }
  return expression;
}

// The --set arguments of an assignment as printed, "A=TRUE B=FALSE".
std::vector<std::string> SetArguments(const std::string& assignment) {
  std::vector<std::string> args;
  std::istringstream words(assignment);
  for (std::string word; words >> word;) {
    args.push_back("-s");
    args.push_back(word);
  }
  return args;
}

// A file holding text, removed at the end of the test.
class TTempFile {
 public:
  explicit TTempFile(const std::string& text) {
    char name[] = "/tmp/tarnivel-cli-analysis-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    fPath = name;
    std::ofstream(fPath, std::ios::binary) << text;
  }
  ~TTempFile() { std::remove(fPath.c_str()); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
};

TEST(CliAnalysis, TableFormats) {
  const TCase cases[] = {
      {"csv: the table alone",
       {"--table", "--format", "csv", "a & ¬b"},
       "",
       Lines({"a,b,Result", "FALSE,FALSE,FALSE", "FALSE,TRUE,FALSE", "TRUE,FALSE,TRUE", "TRUE,TRUE,FALSE"}),
       "",
       0},
      {"markdown, with a held variable",
       {"-t", "--format=markdown", "-s", "a=true", "a & b"},
       "",
       Lines({"| b | Result |", "|---|---|", "| FALSE | FALSE |", "| TRUE | TRUE |"}),
       "",
       0},
      {"text is the aligned table",
       {"-t", "--format", "text", "-q", "a"},
       "",
       Lines({"a      | Result", "FALSE  | FALSE", "TRUE   | TRUE"}),
       "",
       0},
      {"a rejected expression fails as evaluation does, quietly",
       {"-t", "--format", "csv", "a &"},
       "",
       Lines({"Syntax error at 3"}),
       "",
       2},
      {"25 variables",
       {"-t", "--format", "csv", DisjunctionOfCapitals(25)},
       "",
       Lines({"Too many variables for a truth table: 25 (at most 24)"}),
       "",
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// The analyses name the variables as the expression first spelled them, whatever case later
// occurrences and --set use.
TEST(CliAnalysis, NamesAsFirstWritten) {
  const TCase cases[] = {
      {"the table's header",
       {"-t", "--format", "csv", "temperatureHigh & ¬pressureLow ^ TEMPERATUREHIGH & false"},
       "",
       Lines({"temperatureHigh,pressureLow,Result", "FALSE,FALSE,FALSE", "FALSE,TRUE,FALSE",
              "TRUE,FALSE,TRUE", "TRUE,TRUE,FALSE"}),
       "",
       0},
      {"witnesses, with a variable held in another case",
       {"--classify", "-q", "-s", "PRESSURELOW=false",
        "temperatureHigh & ¬pressureLow ^ TemperatureHigh & Coolant"},
       "",
       Lines({"Satisfiable: True in 2 of 4 rows; True when temperatureHigh=TRUE Coolant=FALSE; False when "
              "temperatureHigh=FALSE Coolant=FALSE"}),
       "",
       3},
      {"equivalence: the expression's spellings, then the other's new names",
       {"-q", "temperatureHigh & pressureLow", "--equiv", "PressureLow & TEMPERATUREHIGH & coolant"},
       "",
       Lines({"Not equivalent: EXPRESSION is True and OTHER is False when temperatureHigh=TRUE "
              "pressureLow=TRUE "
              "coolant=FALSE"}),
       "",
       1},
      {"a minimal sum",
       {"--simplify", "-q", "temperatureHigh & pressureLow ^ TEMPERATUREHIGH & ¬PressureLow"},
       "",
       Lines({"temperatureHigh"}),
       "",
       0},
      {"a minimal product",
       {"--cnf", "-q", "temperatureHigh & pressureLow ^ ¬TemperatureHigh & coolant"},
       "",
       Lines({"(temperatureHigh ^ coolant) & (¬temperatureHigh ^ pressureLow)"}),
       "",
       0},
  };
  for (const TCase& row : cases) Check(row);
}

// Beyond the table the witnesses come from samples or the solver: each is checked by evaluating
// the expression with it.
TEST(CliAnalysis, ClassifyBeyondTheTable) {
  const std::string expression = "(" + DisjunctionOfCapitals(30) + ") & ¬(A & B & C)";
  const TRun run = RunCli({"--classify", "-q", expression});
  EXPECT_EQ(run.Status, 3);
  ASSERT_THAT(run.Out, StartsWith("Satisfiable: True when "));
  const std::size_t falseAt = run.Out.find("; False when ");
  ASSERT_NE(falseAt, std::string::npos);
  const std::string whenTrue = run.Out.substr(23, falseAt - 23);
  const std::string whenFalse = run.Out.substr(falseAt + 13, run.Out.size() - falseAt - 14);
  for (const auto& [assignment, value] : {std::pair{whenTrue, "True"}, std::pair{whenFalse, "False"}}) {
    std::vector<std::string> args = SetArguments(assignment);
    EXPECT_EQ(args.size(), 60u) << assignment;
    args.push_back("-q");
    args.push_back(expression);
    EXPECT_EQ(RunCli(args).Out, Lines({value})) << assignment;
  }

  const std::string excluded = "(" + DisjunctionOfCapitals(30) + ") ^ ¬(" + DisjunctionOfCapitals(30) + ")";
  const TRun tautology = RunCli({"--classify", "-q", excluded});
  EXPECT_EQ(tautology.Status, 0);
  EXPECT_EQ(tautology.Out, Lines({"Tautology: True under every assignment"}));
  const TRun contradiction = RunCli({"--classify", "-q", "¬(" + excluded + ")"});
  EXPECT_EQ(contradiction.Status, 1);
  EXPECT_EQ(contradiction.Out, Lines({"Contradiction: False under every assignment"}));
}

TEST(CliAnalysis, Equivalence) {
  const TCase cases[] = {
      {"De Morgan",
       {"¬(a & b)", "--equiv", "¬a ^ ¬b"},
       "",
       Lines({Echo("¬(a & b)"), Echo("¬a ^ ¬b"), "Equivalent"}),
       "",
       0},
      {"different, with the assignment and both values; variables of both, matched by name",
       {"-q", "a & b", "--equiv=b & c"},
       "",
       Lines({"Not equivalent: EXPRESSION is False and OTHER is True when a=FALSE b=TRUE c=TRUE"}),
       "",
       1},
      {"--set holds a variable in both",
       {"-q", "-s", "c=false", "a & b ^ c", "--equiv", "b & a"},
       "",
       Lines({"Equivalent"}),
       "",
       0},
      {"no variables left to name",
       {"-q", "TRUE", "--equiv", "FALSE"},
       "",
       Lines({"Not equivalent: EXPRESSION is True and OTHER is False"}),
       "",
       1},
      {"a faulty OTHER fails as evaluation does",
       {"a", "--equiv", "a ^ (b"},
       "",
       Lines({Echo("a"), Echo("a ^ (b"), kFailed, "Unmatched Parenthesis error at 7"}),
       Lines({"a ^ (b", "     ^"}),
       2},
      {"a faulty EXPRESSION fails before OTHER is looked at",
       {"a b", "--equiv", ")"},
       "",
       Lines({Echo("a b"), kFailed, "Syntax error at 3"}),
       Lines({"a b", "  ^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
}

TEST(CliAnalysis, SimplifyAndCnf) {
  const TCase cases[] = {
      {"a minimal sum",
       {"--simplify", "a & b ^ a & ¬b ^ ¬a & c"},
       "",
       Lines({Echo("a & b ^ a & ¬b ^ ¬a & c"), "Minimal sum of products: a ^ c"}),
       "",
       0},
      {"a minimal product, quietly",
       {"--cnf", "-q", "a & b ^ ¬a & c"},
       "",
       Lines({"(a ^ c) & (¬a ^ b)"}),
       "",
       0},
      {"constants", {"--simplify", "-q", "a ^ ¬a"}, "", Lines({"TRUE"}), "", 0},
      {"held variables leave the form",
       {"--cnf", "-q", "-s", "b=true", "a & b ^ c"},
       "",
       Lines({"a ^ c"}),
       "",
       0},
      {"a faulty expression",
       {"--simplify", "a & ¬¬b"},
       "",
       Lines({Echo("a & ¬¬b"), kFailed, "Syntax error at 6"}),
       Lines({"a & ¬¬b", "     ^"}),
       2},
      {"more than 24 variables are refused, naming the limit",
       {"--cnf", DisjunctionOfCapitals(25)},
       "",
       Lines({Echo(DisjunctionOfCapitals(25)), kFailed, "Too many variables to minimise: 25 (at most 24)"}),
       "",
       2},
  };
  for (const TCase& row : cases) Check(row);
}

TEST(CliAnalysis, AboveSixteenVariablesTheFormSaysItIsNotProven) {
  std::string expression;
  for (int i = 0; i < 18; i += 2) {
    expression +=
        std::string(i ? " ^ " : "") + static_cast<char>('A' + i) + " & ¬" + static_cast<char>('B' + i);
  }
  const std::string note =
      "Not proven minimal: the function depends on 18 variables, more than the 16 that the search can "
      "prove minimal; no product in it can be dropped";
  const TRun run = RunCli({"--simplify", expression});
  EXPECT_EQ(run.Out, Lines({Echo(expression), "Sum of products, not proven minimal: " + expression, note}));
  EXPECT_EQ(run.Status, 0);
  const TRun quiet = RunCli({"--simplify", "-q", expression});
  EXPECT_EQ(quiet.Out, Lines({expression}));
  EXPECT_EQ(quiet.Err, Lines({note}));
}

// What --simplify and --cnf print goes back through --equiv and is equal to what went in.
TEST(CliAnalysis, FormsAreEquivalentToTheirInput) {
  for (const std::string expression :
       {"(a ^ ¬b) & (c ^ d & ¬a) ^ ¬(b & c) & e", "¬(a ^ b & (c ^ ¬d)) ^ a & ¬e & (b ^ f)", "x & ¬x ^ y"}) {
    for (const char* mode : {"--simplify", "--cnf"}) {
      const TRun form = RunCli({mode, "-q", expression});
      ASSERT_EQ(form.Status, 0) << form.Err;
      const std::string text = form.Out.substr(0, form.Out.size() - 1);
      EXPECT_EQ(RunCli({"-q", expression, "--equiv", text}).Out, Lines({"Equivalent"}))
          << mode << " " << text;
    }
  }
}

TEST(CliAnalysis, ExpressionsFromFiles) {
  const TTempFile expression(
      "\xEF\xBB\xBF"
      "a & ¬b\r\n");
  const TTempFile other("¬(¬a ^ b)\n");
  const TCase cases[] = {
      {"evaluation: a byte order mark and the line end are dropped",
       {"-s", "a=true", "-s", "b=false", "-f", expression.Path()},
       "",
       Lines({Echo("a & ¬b"), kSucceeded, "Return value: True"}),
       "",
       0},
      {"--file and --equiv-file",
       {"-q", "--file", expression.Path(), "--equiv-file", other.Path()},
       "",
       Lines({"Equivalent"}),
       "",
       0},
      {"- is standard input", {"--simplify", "-qf", "-"}, "a & b ^ a\n", Lines({"a"}), "", 0},
      {"--equiv-file from standard input",
       {"-q", "a", "--equiv-file", "-"},
       "b",
       Lines({"Not equivalent: EXPRESSION is False and OTHER is True when a=FALSE b=TRUE"}),
       "",
       1},
      {"a file that cannot be read",
       {"--classify", "-f", "/nonexistent/expression"},
       "",
       "",
       Lines({"tarnivel-cli: cannot read '/nonexistent/expression': No such file or directory"}),
       66},
      {"a second line is part of the expression, and rejected where it starts",
       {"--classify", "-q", "-f", "-"},
       "a\nb\n",
       Lines({"Syntax error at 2"}),
       "",
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// Expressions longer than one command-line argument may be (about 180 KB, 20,000 distinct
// variables), classified and compared from files.
TEST(CliAnalysis, LargeExpressionsFromFiles) {
  std::string expression, rewritten;
  std::vector<std::string> groups;
  for (int g = 0; g < 5'000; ++g) {
    auto name = [](int i) {
      std::string text = "V";
      for (int k = 0; k < 4; ++k, i /= 26) text += static_cast<char>('A' + i % 26);
      return text;
    };
    const std::string a = name(4 * g), b = name(4 * g + 1), c = name(4 * g + 2), d = name(4 * g + 3);
    expression += (g ? " ^ " : "") + ("(" + a + " & ¬" + b + " ^ " + c + ") & " + d);
    groups.push_back(d + " & ¬(¬" + c + " & ¬(¬" + b + " & " + a + "))");
  }
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    rewritten += (rewritten.empty() ? "" : " ^ ") + *group;
  }
  const TTempFile left(expression);
  const TTempFile right(rewritten);
  const TRun classify = RunCli({"--classify", "-q", "-f", left.Path()});
  EXPECT_EQ(classify.Status, 3);
  EXPECT_THAT(classify.Out, StartsWith("Satisfiable: True when "));
  const TRun equiv = RunCli({"-q", "-f", left.Path(), "--equiv-file", right.Path()});
  EXPECT_EQ(equiv.Out, Lines({"Equivalent"}));
  EXPECT_EQ(equiv.Status, 0);
}

TEST(CliAnalysis, UsageErrors) {
  const TUsage cases[] = {
      {{"--simplify", "--cnf", "a"}, "--simplify and --cnf cannot be used together"},
      {{"--classify", "--equiv", "b", "a"}, "--classify and --equiv cannot be used together"},
      {{"a", "--equiv", "b", "--equiv-file", "f"}, "--equiv and --equiv-file cannot both be given"},
      {{"a", "-f", "f"}, "EXPRESSION and --file cannot both be given"},
      {{"-f", "-", "--equiv-file", "-"}, "standard input cannot give both EXPRESSION and OTHER"},
      {{"--format", "csv", "a"}, "--format needs --table"},
      {{"--format", "markdown", "--simplify", "a"}, "--format needs --table or --kmap"},
      {{"-t", "--classify", "--format", "csv", "a"}, "--format csv and --format markdown need --table alone"},
      {{"-t", "--format", "xml", "a"}, "--format 'xml': FORMAT must be text, csv or markdown"},
      {{"a", "--equiv"}, "option '--equiv' needs OTHER"},
      {{"-f"}, "option '-f' needs FILE"},
      {{"--simplify"}, "--simplify needs an EXPRESSION argument or --file FILE"},
  };
  for (const TUsage& row : cases) CheckUsage(row);
}

}  // namespace
