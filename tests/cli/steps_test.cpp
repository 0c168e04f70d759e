// tarnivel-cli --steps: the evaluation step by step before the outcome lines, with values from
// --set, a pipe or the terminal, and every failure exactly as a plain evaluation reports it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_cli.h"

namespace {

using ::testing::HasSubstr;

TEST(CliSteps, PrintsTheStepsBeforeTheOutcome) {
  const TCase cases[] = {
      {"values from --set",
       {"--steps", "¬a & (b ^ c)", "-s", "a=false", "--set", "B=TRUE", "-s", "c=false"},
       "",
       Lines({Echo("¬a & (b ^ c)"), "¬FALSE & (TRUE ^ FALSE)",
              "¬FALSE & TRUE            (TRUE ^ FALSE)  =>  TRUE",
              "TRUE & TRUE              ¬FALSE  =>  TRUE", "TRUE                     TRUE & TRUE  =>  TRUE",
              kSucceeded, "Return value: True"}),
       "",
       0},
      {"answers from a pipe, in order of first occurrence",
       {"a ^ b & a", "--steps"},
       "false\ntrue\n",
       Lines({Echo("a ^ b & a"), "FALSE ^ TRUE & FALSE", "FALSE ^ FALSE         TRUE & FALSE  =>  FALSE",
              "FALSE                 FALSE ^ FALSE  =>  FALSE", kSucceeded, "Return value: False"}),
       "",
       1},
      // Every pair goes before any operator, the last '(' first; a pair around a constant is a step.
      {"no variables, pairs around constants",
       {"--steps", "(TRUE) & ¬(false)"},
       "",
       Lines({Echo("(TRUE) & ¬(false)"), "(TRUE) & ¬(FALSE)", "(TRUE) & ¬FALSE    (FALSE)  =>  FALSE",
              "TRUE & ¬FALSE      (TRUE)  =>  TRUE", "TRUE & TRUE        ¬FALSE  =>  TRUE",
              "TRUE               TRUE & TRUE  =>  TRUE", kSucceeded, "Return value: True"}),
       "",
       0},
      {"a constant takes no step",
       {"--steps", "true"},
       "",
       Lines({Echo("true"), "TRUE", kSucceeded, "Return value: True"}),
       "",
       0},
      {"quiet: the steps and the value",
       {"--steps", "-q", "a & b", "-s", "a=true", "-s", "b=true"},
       "",
       Lines({"TRUE & TRUE", "TRUE         TRUE & TRUE  =>  TRUE", "True"}),
       "",
       0},
      {"batch mode: each line, values from --set",
       {"--steps", "-s", "a=true"},
       "a\n¬a\n",
       Lines({Echo("a"), "TRUE", kSucceeded, "Return value: True", Echo("¬a"), "¬TRUE",
              "FALSE  ¬TRUE  =>  FALSE", kSucceeded, "Return value: False",
              "Evaluated 2 expressions: 1 True, 1 False, 0 failed"}),
       "",
       0},
  };
  for (const TCase& row : cases) Check(row);
  // One step more than can be read: refused without asking for a value.
  std::string flat = "a";
  for (int i = 0; i < 2000; ++i) flat += " & a";
  const TRun fits = RunCli({"--steps", "-q", flat, "-s", "a=false"});
  EXPECT_EQ(fits.Status, 1);
  EXPECT_THAT(fits.Out, HasSubstr("  FALSE & FALSE  =>  FALSE\nFalse\n"));
  flat += " & a";
  const TRun refused = RunCli({"--steps", flat}, "true\n");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_EQ(refused.Out, Lines({Echo(flat), kFailed, "Too long to show step by step: more than 2000 steps"}));
  EXPECT_EQ(refused.Err, "");
}

// Whatever fails fails with the lines, the caret and the status of a plain evaluation.
TEST(CliSteps, FailsAsAPlainEvaluation) {
  const struct {
    std::vector<std::string> args;
    std::string input;
  } runs[] = {
      {{"a & 1"}, ""},
      {{" a"}, ""},
      {{"(a ^ b"}, ""},
      {{""}, ""},
      {{"a & b"}, "true\n"},         // the end of the input cancels
      {{"a & b"}, "true\nmaybe\n"},  // an answer that is neither TRUE nor FALSE
      {{"-q", "a ^"}, ""},
      {{"-s", "a=true"}, "a & b\n(a\n"},  // batch: no value for B; a '(' never closed
  };
  for (const auto& run : runs) {
    std::vector<std::string> steps = run.args;
    steps.insert(steps.begin(), "--steps");
    const TRun plain = RunCli(run.args, run.input);
    const TRun traced = RunCli(steps, run.input);
    SCOPED_TRACE(plain.Out);
    EXPECT_EQ(traced.Out, plain.Out);
    EXPECT_EQ(traced.Err, plain.Err);
    EXPECT_EQ(traced.Status, plain.Status);
    EXPECT_EQ(traced.Status, 2);
  }
}

TEST(CliSteps, CombinesWithEvaluationOnly) {
  for (const char* mode : {"--table", "--classify", "--simplify", "--cnf"}) {
    const TRun run = RunCli({"--steps", mode, "a"});
    EXPECT_EQ(run.Status, 64);
    EXPECT_THAT(run.Err, HasSubstr(std::string(mode) + " and --steps cannot be used together"));
  }
  const TRun equiv = RunCli({"--steps", "a", "--equiv", "b"});
  EXPECT_EQ(equiv.Status, 64);
  EXPECT_THAT(equiv.Err, HasSubstr("--equiv and --steps cannot be used together"));
  EXPECT_THAT(RunCli({"--help"}).Out, HasSubstr("--steps"));
}

// On a terminal the values are asked with the prompts of a plain evaluation.
TEST(CliSteps, AsksOnTheTerminalAsAPlainEvaluation) {
  const std::string prompt = "Set a value (TRUE/FALSE) for variable \"";
  TTerminalRun run({"--steps", "x & ¬y"});
  ASSERT_TRUE(run.WaitFor(prompt + "X\" [FALSE]: "));
  run.Type("yes\n");  // asked again
  ASSERT_TRUE(run.WaitFor(prompt + "X\" [FALSE]: "));
  run.Type("true\n");
  ASSERT_TRUE(run.WaitFor(prompt + "Y\" [FALSE]: "));
  run.Type("\n");
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_THAT(run.Screen(), HasSubstr("\nTRUE & ¬FALSE\nTRUE & TRUE    ¬FALSE  =>  TRUE\n"
                                      "TRUE           TRUE & TRUE  =>  TRUE\nEvaluation Succeeded.\n"
                                      "Return value: True\n"));
}

}  // namespace
