// The sentences of the analyses' results, from results made by hand: every shape a front end
// prints.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "report.h"
#include "support.h"

namespace {

// Builds a result by hand with three variables, the second of them fixed, and leaves both
// witnesses unset so that each case can add the ones it needs. The counts and the class are taken
// as given and not checked against each other, so a case decided without counting can pass zeros.
TClassification Found(TFunctionClass kind, bool counted, std::uint64_t rows, std::uint64_t trueRows) {
  TClassification found;
  found.Class = kind;
  found.Counted = counted;
  found.Rows = rows;
  found.TrueRows = trueRows;
  // The third name is a single byte outside ASCII, which has to reach the sentence unchanged.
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
  // With counted set, the sentence gives row numbers, and a single row has its own wording;
  // without it, the zero counts must not show up. The counted tautologies and the contradiction
  // carry a witness that the expected text leaves out: only a satisfiable result names its
  // assignments.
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
  // Each case is copied, not bound by reference, because the table is const and the witnesses are
  // written into the copy.
  for (TCase test : cases) {
    SCOPED_TRACE(test.Name);
    // A witness holds one value per variable, the fixed one included. Here {true, true, false}
    // prints as A=TRUE \xC4=FALSE: B is skipped because Fixed[1] is true.
    if (test.TrueWitness) test.Found.TrueWitness = std::vector<bool>{true, true, false};
    if (test.FalseWitness) test.Found.FalseWitness = std::vector<bool>{false, true, true};
    EXPECT_EQ(ClassificationText(test.Found), test.Expected);
  }
  // Every variable fixed: no witness to name.
  TClassification fixed = Found(TFunctionClass::SATISFIABLE, true, 1, 1);
  fixed.Variables = {"A"};
  fixed.Fixed = {true};
  fixed.TrueWitness = std::vector<bool>{true};
  // The class decides the opening word, not the counts: with 1 true row of 1 this still reads
  // Satisfiable. The noun follows the total, hence "1 row".
  EXPECT_EQ(ClassificationText(fixed), "Satisfiable: True in 1 of 1 row");
}

TEST(Report, Equivalence) {
  TEquivalence found;
  found.Equivalent = true;
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"), "Equivalent");
  found.Equivalent = false;
  found.Variables = {"A", "B", "C"};
  found.Fixed = {false, true, false};
  // The value for B is present but fixed, so only A=FALSE and C=TRUE are printed.
  found.Assignment = {false, true, true};
  // Only the left side's value is stored; the right side is printed as its opposite, since the two
  // differ under this assignment.
  found.LeftValue = true;
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"),
            "Not equivalent: EXPRESSION is True and OTHER is False when A=FALSE C=TRUE");
  EXPECT_EQ(EquivalenceText(found, "the expression", "the other"),
            "Not equivalent: the expression is True and the other is False when A=FALSE C=TRUE");
  // With every variable fixed there is nothing left to name, and the whole "when" part goes, not
  // just the names.
  found.Fixed = {true, true, true};
  EXPECT_EQ(EquivalenceText(found, "EXPRESSION", "OTHER"),
            "Not equivalent: EXPRESSION is True and OTHER is False");
}

TEST(Report, MinimalFormsAndTables) {
  TMinimalForm form;
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // A of the name would be read as part of the escape.
  form.Text =
      "\xAC"
      "A ^ B";
  form.ProvenMinimal = true;
  // The flag picks the heading only, false for a sum of products and true for a product of sums;
  // the form's text follows unchanged.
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
  // 25 is the first count above the limit of 24 that the message states.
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
  // The first name found is B where the compiled order has A, so the spellings of this text are
  // refused as a whole.
  EXPECT_EQ(DisplayNames("b & a", compiled), compiled.Variables());
  // One name against two compiled variables: the match so far is right but incomplete, which also
  // falls back.
  EXPECT_EQ(DisplayNames("a", compiled), compiled.Variables());
}

// The spellings as a set of the names seen so far finds them, word by word: the reference that
// DisplayNames, which walks the program instead, is held to.
std::vector<std::string> DisplayNamesByLookup(std::string_view text, const TCompiledExpression& expression) {
  const std::vector<std::string>& variables = expression.Variables();
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (std::size_t at = 0; at < text.size();) {
    // The cast matters for bytes above 0x7F: isalpha is undefined for negative values other than
    // EOF, and char may be signed.
    auto letter = [&](std::size_t i) { return std::isalpha(static_cast<unsigned char>(text[i])) != 0; };
    if (!letter(at)) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && letter(end)) ++end;
    const std::string run(text.substr(at, end - at));
    at = end;
    std::string upper = run;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The constants are tested first, so they never enter the set. A failed insert means the name
    // was seen before in some case, so its first spelling stays.
    if (upper == "TRUE" || upper == "FALSE" || !seen.insert(upper).second) continue;
    // The size test must come before the indexing. New names have to match the compiled variables
    // position by position, so one extra or misplaced name gives up all spellings.
    if (names.size() >= variables.size() || variables[names.size()] != upper) return variables;
    names.push_back(run);
  }
  // A text that ends early has matched only a prefix of the variables, so the compiled names are
  // returned instead.
  return names.size() == variables.size() ? names : variables;
}

TEST(Report, DisplayNamesAgreeWithTheLookup) {
  // The fixed seed gives the same texts on every run, so a failing round can be repeated.
  std::mt19937 random(21);
  // Chosen to collide: three spellings of one name, both constants in mixed case, and two names
  // that begin with a constant.
  const std::vector<std::string> words = {"a",    "B",     "door",   "Door",      "DOOR",
                                          "trUe", "False", "truest", "falsehood", "x"};
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int operands = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < operands; ++k) {
      if (k > 0) text += random() % 2 ? " & " : " ^ ";
      if (random() % 3 == 0) text += kNot;
      text += words[random() % words.size()];
    }
    SCOPED_TRACE(text);
    const TCompiledExpression compiled = CompileChecked(text);
    EXPECT_EQ(DisplayNames(Bytes(text), compiled), DisplayNamesByLookup(Bytes(text), compiled));
    // Another text beside the program: the compiled names, as the lookup gives them.
    const std::string other = words[random() % words.size()] + " & " + words[random() % words.size()];
    // The other text may happen to have the same names in the same order, and then its own
    // spellings are returned: "Door & x" beside a compiled "door & x" gives Door and x.
    EXPECT_EQ(DisplayNames(other, compiled), DisplayNamesByLookup(other, compiled));
  }
}

TEST(Report, Respelled) {
  // Names and spellings are paired by index, so the two lists must keep the same length and order.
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
