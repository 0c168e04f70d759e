// The sentences of the analyses' results, from results made by hand: every shape a front end
// prints.
#include <gtest/gtest.h>

#include "report.h"
#include "support.h"

namespace {

TClassification Found(TFunctionClass kind, bool counted, std::uint64_t rows, std::uint64_t trueRows) {
  TClassification found;
  found.Class = kind;
  found.Counted = counted;
  found.Rows = rows;
  found.TrueRows = trueRows;
  found.Variables = {"A", "B", "\xC4"};
  found.Fixed = {false, true, false};
  return found;
}

TEST(Report, Classification) {
  struct TCase {
    const char* Name;
    TClassification Found;
    bool TrueWitness, FalseWitness;
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      {"tautology, counted", Found(TFunctionClass::TAUTOLOGY, true, 4, 4), true, false,
       "Tautology: True in all 4 rows"},
      {"one row", Found(TFunctionClass::CONTRADICTION, true, 1, 0), false, true,
       "Contradiction: False in its only row"},
      {"tautology, one row", Found(TFunctionClass::TAUTOLOGY, true, 1, 1), true, false,
       "Tautology: True in its only row"},
      {"satisfiable, counted", Found(TFunctionClass::SATISFIABLE, true, 4, 3), true, true,
       "Satisfiable: True in 3 of 4 rows; True when A=TRUE \xC4=FALSE; False when A=FALSE \xC4=TRUE"},
      {"satisfiable, by the solver", Found(TFunctionClass::SATISFIABLE, false, 0, 0), true, true,
       "Satisfiable: True when A=TRUE \xC4=FALSE; False when A=FALSE \xC4=TRUE"},
      {"tautology, by the solver", Found(TFunctionClass::TAUTOLOGY, false, 0, 0), false, false,
       "Tautology: True under every assignment"},
      {"contradiction, by the solver", Found(TFunctionClass::CONTRADICTION, false, 0, 0), false, false,
       "Contradiction: False under every assignment"},
  };
  for (TCase test : cases) {
    SCOPED_TRACE(test.Name);
    if (test.TrueWitness) test.Found.TrueWitness = std::vector<bool>{true, true, false};
    if (test.FalseWitness) test.Found.FalseWitness = std::vector<bool>{false, true, true};
    EXPECT_EQ(ClassificationText(test.Found), test.Expected);
  }
  // Every variable fixed: no witness to name.
  TClassification fixed = Found(TFunctionClass::SATISFIABLE, true, 1, 1);
  fixed.Variables = {"A"};
  fixed.Fixed = {true};
  fixed.TrueWitness = std::vector<bool>{true};
  EXPECT_EQ(ClassificationText(fixed), "Satisfiable: True in 1 of 1 row");
}

TEST(Report, Equivalence) {
  TEquivalence found;
  found.Equivalent = true;
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"), "Equivalent");
  found.Equivalent = false;
  found.Variables = {"A", "B", "C"};
  found.Fixed = {false, true, false};
  found.Assignment = {false, true, true};
  found.LeftValue = true;
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"),
            "Not equivalent: EXPRESSION is True and OTHER is False when A=FALSE C=TRUE");
  EXPECT_EQ(EquivalenceText(found, "the expression", "the other"),
            "Not equivalent: the expression is True and the other is False when A=FALSE C=TRUE");
  found.Fixed = {true, true, true};
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"),
            "Not equivalent: EXPRESSION is True and OTHER is False");
}

TEST(Report, MinimalFormsAndTables) {
  TMinimalForm form;
  form.Text =
      "\xAC"
      "A ^ B";
  form.ProvenMinimal = true;
  EXPECT_EQ(MinimalFormText(form, false),
            "Minimal sum of products: \xAC"
            "A ^ B");
  EXPECT_EQ(MinimalFormText(form, true),
            "Minimal product of sums: \xAC"
            "A ^ B");
  form.ProvenMinimal = false;
  EXPECT_EQ(MinimalFormText(form, false),
            "Sum of products, not proven minimal: \xAC"
            "A ^ B");
  EXPECT_EQ(MinimalFormText(form, true),
            "Product of sums, not proven minimal: \xAC"
            "A ^ B");
  EXPECT_EQ(TableLimitText(25), "Too many variables for a truth table: 25 (at most 24)");
  EXPECT_EQ(TableWord(true), "TRUE");
  EXPECT_EQ(TableWord(false), "FALSE");
}

TEST(Report, DisplayNames) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {"temperatureHigh & ¬pressureLow", {"temperatureHigh", "pressureLow"}},
      // The first spelling wins; later ones in other cases are the same variable.
      {"aB ^ AB & ab", {"aB"}},
      {"x & (Y ^ X) & y", {"x", "Y"}},
      // TRUE and FALSE in any case are constants; a longer word that starts with them is a name.
      {"true & False ^ tRuE & truex & falsehood", {"truex", "falsehood"}},
      {"¬(¬alpha)&(beta^gamma)", {"alpha", "beta", "gamma"}},
      {"TRUE ^ FALSE", {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Text);
    const TCompiledExpression compiled = CompileChecked(test.Text);
    EXPECT_EQ(DisplayNames(Bytes(test.Text), compiled), test.Expected);
  }
  // A text other than the one compiled (its names in another order) gives the compiled names.
  const TCompiledExpression compiled = CompileChecked("a & b");
  EXPECT_EQ(DisplayNames("b & a", compiled), compiled.Variables());
  EXPECT_EQ(DisplayNames("a", compiled), compiled.Variables());
}

TEST(Report, Respelled) {
  const std::vector<std::string> names = {"A", "TEMPERATUREHIGH", "AB"};
  const std::vector<std::string> spellings = {"a", "temperatureHigh", "aB"};
  struct TCase {
    const char* Text;
    const char* Expected;
  };
  const std::vector<TCase> cases = {
      {"A=TRUE TEMPERATUREHIGH=FALSE", "a=TRUE temperatureHigh=FALSE"},
      {"(A & \xAC"
       "AB) ^ (\xAC"
       "TEMPERATUREHIGH)",
       "(a & \xAC"
       "aB) ^ (\xAC"
       "temperatureHigh)"},
      // Only whole runs of letters are names: no A inside AB, ABC or TRUE.
      {"ABC,AB,A,Result\n", "ABC,aB,a,Result\n"},
      {"TRUE FALSE", "TRUE FALSE"},
      {"", ""},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Text);
    EXPECT_EQ(Respelled(test.Text, names, spellings), test.Expected);
  }
}

}  // namespace
