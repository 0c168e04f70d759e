// tarnivel-cli on a terminal: the questions for variable values, through a pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_cli.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Prompt(const std::string& name) {
  return "Set a value (TRUE/FALSE) for variable \"" + name + "\" [FALSE]: ";
}

TEST(CliTerminal, AsksEachVariableOnceUntilAnswered) {
  TTerminalRun run({"a ^ B & A"});
  ASSERT_TRUE(run.WaitFor(Prompt("A")));
  run.Type("maybe\n");  // neither TRUE nor FALSE: asked again
  ASSERT_TRUE(run.WaitFor(Prompt("A")));
  run.Type("\n");  // Enter alone accepts FALSE
  ASSERT_TRUE(run.WaitFor(Prompt("B")));
  run.Type("True\n");
  EXPECT_EQ(run.Finish(), 1);  // FALSE ^ TRUE & FALSE
  const std::string screen = run.Screen();
  EXPECT_THAT(screen, HasSubstr("Evaluating :\"a ^ B & A\"\n" + Prompt("A")));
  EXPECT_THAT(screen, HasSubstr("Evaluation Succeeded.\nReturn value: False\n"));
  EXPECT_THAT(screen, Not(HasSubstr(Prompt("A") + "True")));  // A was not asked a third time
}

TEST(CliTerminal, EndOfInputCancels) {
  TTerminalRun run({"true & (x ^ y)"});
  ASSERT_TRUE(run.WaitFor(Prompt("X")));
  run.Type("\x04");  // Ctrl-D at the start of a line
  EXPECT_EQ(run.Finish(), 2);
  const std::string screen = run.Screen();
  EXPECT_THAT(screen,
              HasSubstr("Evaluation failed with message: \nUser requested abort whilst obtaining value 9\n"));
  EXPECT_THAT(screen, HasSubstr("true & (x ^ y)\n        ^\n"));
  EXPECT_THAT(screen, Not(HasSubstr(Prompt("Y"))));
}

TEST(CliTerminal, SetVariablesAreNotAsked) {
  TTerminalRun run({"-s", "x=true", "x & y"});
  ASSERT_TRUE(run.WaitFor(Prompt("Y")));
  run.Type("FALSE\n");
  EXPECT_EQ(run.Finish(), 1);
  EXPECT_THAT(run.Screen(), Not(HasSubstr(Prompt("X"))));
}

}  // namespace
