// The CNF encoder and the solver path: the clauses a goal becomes, exclusive ORs merged, every
// answer of the solver against the truth table, and a cancel inside the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "analysis.h"
#include "internal.h"
#include "support.h"

namespace {

using analysis::kTrue;
using analysis::TCnf;
using analysis::TEncoder;
using analysis::TMethod;
using analysis::TPoller;

// Expressions encoded over inputs 2, 3, ... (one per variable), and the last root literal.
struct TEncoded {
  TEncoder Encoder;
  int Root = 0;

  // Variables are matched by name across the texts.
  explicit TEncoded(const std::vector<std::string>& texts, std::vector<int>* roots = nullptr) {
    TAnalysisControl control;
    TPoller poller(control);
    std::map<std::string, int> inputOf;
    for (const std::string& text : texts) {
      const TCompiledExpression compiled = CompileChecked(text);
      std::vector<int> inputs;
      for (const std::string& name : compiled.Variables()) {
        const auto [found, added] = inputOf.try_emplace(name, 0);
        if (added) found->second = Encoder.NewVariable();
        inputs.push_back(found->second);
      }
      Root = *Encoder.Encode(compiled, inputs, poller);
      if (roots != nullptr) roots->push_back(Root);
    }
  }

  std::vector<std::vector<int>> Clauses(const std::vector<std::vector<int>>& goal) {
    TAnalysisControl control;
    TPoller poller(control);
    const TCnf cnf = *Encoder.Write(goal, poller);
    std::vector<std::vector<int>> clauses(1);
    for (int literal : cnf.Literals) {
      if (literal == 0) {
        clauses.emplace_back();
      } else {
        clauses.back().push_back(literal);
      }
    }
    clauses.pop_back();
    return clauses;
  }
};

TEST(Encoding, AProductOfSumsAssertedIsItsOwnClauses) {
  // The variables C, A, B, D are 1 to 4, in order of first occurrence; the clauses keep the order in
  // which they and their literals are written, a repeated clause and literal once.
  TEncoded encoded({"(C ^ ¬A ^ B) & (¬B ^ D) & A & (C ^ ¬A ^ B) & (D ^ D ^ ¬C)"});
  const std::vector<std::vector<int>> expected = {{1, -2, 3}, {-3, 4}, {2}, {4, -1}};
  EXPECT_EQ(encoded.Clauses({{encoded.Root}}), expected);
  // Its negation: one clause of the negated sums, each sum defined in the one direction used.
  // (gates numbered and defined in the order made, after the inputs).
  const std::vector<std::vector<int>> negated = {{5, 6, -2, 7}, {-5, -1}, {-5, 2},  {-5, -3},
                                                 {-6, 3},       {-6, -4}, {-7, -4}, {-7, 1}};
  EXPECT_EQ(encoded.Clauses({{-encoded.Root}}), negated);
}

TEST(Encoding, AGateBrokenUpAndUsedElsewhereIsAUnitToo) {
  // A & B (4) asserted FALSE is the clause ¬A ^ ¬B, and also the unit ¬(A & B) for its use in
  // (A & B) ^ C, which needs it TRUE only in one direction.
  TEncoded encoded({"¬(A & B) & ((A & B) ^ C)"});
  const std::vector<std::vector<int>> expected = {{-1, -2}, {4, 3}, {-4, 1}, {-4, 2}, {-4}};
  EXPECT_EQ(encoded.Clauses({{encoded.Root}}), expected);
}

TEST(Encoding, GoalsFoldTheirConstants) {
  TAnalysisControl control;
  TPoller poller(control);
  TEncoder encoder;
  EXPECT_TRUE(encoder.Write({{-kTrue}}, poller)->Unsatisfiable);
  const std::optional<TCnf> none = encoder.Write({{kTrue, -kTrue}, {}}, poller);
  EXPECT_TRUE(none->Unsatisfiable);  // the empty clause
  const std::optional<TCnf> free = encoder.Write({{kTrue}}, poller);
  EXPECT_FALSE(free->Unsatisfiable);
  EXPECT_EQ(free->Clauses, 0u);
}

// The exclusive OR of two expressions written out with AND and OR, in either of two spellings.
std::string Xor(const std::string& a, const std::string& b, bool other) {
  if (other) return "((" + a + ") ^ (" + b + ")) & " + kNot + "((" + a + ") & (" + b + "))";
  return "(" + a + ") & " + kNot + "(" + b + ") ^ " + kNot + "(" + a + ") & (" + b + ")";
}

// The parity of names[first, last) as a balanced tree of exclusive ORs.
std::string Parity(const std::vector<std::string>& names, std::size_t first, std::size_t last, bool other) {
  if (last - first == 1) return names[first];
  const std::size_t middle = (first + last) / 2;
  return Xor(Parity(names, first, middle, other), Parity(names, middle, last, !other), other);
}

TEST(Encoding, OneParityGroupedTwoWaysIsOneGate) {
  std::vector<std::string> names = Names(26);
  std::mt19937 random(3);
  const std::string left = Parity(names, 0, names.size(), false);
  std::shuffle(names.begin(), names.end(), random);
  const std::string right = Parity(names, 0, names.size(), true);
  std::vector<int> roots;
  TEncoded encoded({left, right, "¬(" + right + ")", left + " ^ ¬A"}, &roots);
  EXPECT_EQ(roots[0], roots[1]);
  EXPECT_EQ(roots[2], -roots[1]);
  EXPECT_NE(roots[3], roots[0]);
  // At the size of a test the whole answer comes from the solver.
  const TCompiledExpression a = CompileChecked(left), b = CompileChecked(right);
  EXPECT_TRUE(analysis::CheckEquivalence(a, b, {}, {}, TMethod::SAT).Equivalent);
  const TCompiledExpression changed = CompileChecked(Parity(names, 0, names.size() - 1, true));
  const TEquivalence found = analysis::CheckEquivalence(a, changed, {}, {}, TMethod::SAT);
  ASSERT_FALSE(found.Equivalent);
  EXPECT_NE(found.LeftValue, found.RightValue);
}

// Groups A & (¬B ^ C) ^ D joined by &, against D ^ C & A ^ A & ¬B: no gate in common, each group
// one function on both sides.
TEST(Encoding, SweepingMergesGatesEqualOnBothSides) {
  std::string left, right, changed;
  for (int g = 0; g < 300; ++g) {
    auto name = [&](int k) {
      return "V" + std::string(1, static_cast<char>('A' + g % 26)) +
             std::string(1, static_cast<char>('A' + g / 26)) + std::string(1, static_cast<char>('A' + k));
    };
    const std::string a = name(0), b = name(1), c = name(2), d = name(3);
    left += (g ? " & " : "") + ("(" + a + " & (" + kNot + b + " ^ " + c + ") ^ " + d + ")");
    right += (g ? " & " : "") + ("(" + d + " ^ " + c + " & " + a + " ^ " + a + " & " + kNot + b + ")");
    // One group changed: A & ¬B ^ C ^ D differs where A is FALSE, C TRUE and D FALSE.
    changed +=
        (g ? " & " : "") + (g == 150 ? "(" + a + " & " + kNot + b + " ^ " + c + " ^ " + d + ")"
                                     : "(" + d + " ^ " + c + " & " + a + " ^ " + a + " & " + kNot + b + ")");
  }
  std::vector<int> roots;
  TEncoded encoded({left, right, changed}, &roots);
  ASSERT_NE(roots[0], roots[1]);
  TAnalysisControl control;
  TPoller poller(control);
  const std::vector<int> merged = *encoded.Encoder.Sweep({roots[0], roots[1], roots[2]}, poller);
  EXPECT_EQ(merged[0], merged[1]);
  EXPECT_NE(merged[0], merged[2]);
  const TCompiledExpression a = CompileChecked(left), b = CompileChecked(right), c = CompileChecked(changed);
  EXPECT_TRUE(analysis::CheckEquivalence(a, b, {}, {}, TMethod::SAT).Equivalent);
  const TEquivalence found = analysis::CheckEquivalence(a, c, {}, {}, TMethod::SAT);
  ASSERT_FALSE(found.Equivalent);
  EXPECT_NE(found.LeftValue, found.RightValue);
}

// Whether two expressions' roots become one gate once regrouped by their inputs and swept, so
// that no solver is needed.
bool OneGateAfterGrouping(const std::string& left, const std::string& right) {
  std::vector<int> roots;
  TEncoded encoded({left, right}, &roots);
  TAnalysisControl control;
  TPoller poller(control);
  const std::pair<int, int> grouped = *encoded.Encoder.GroupBySupport(roots[0], roots[1], poller);
  const std::vector<int> merged = *encoded.Encoder.Sweep({grouped.first, grouped.second}, poller);
  return merged[0] == merged[1];
}

// The same answer from the solver as from the truth table, with a witness that holds.
void ExpectSolverAsTable(const std::string& left, const std::string& right) {
  const TCompiledExpression a = CompileChecked(left), b = CompileChecked(right);
  const TEquivalence sat = analysis::CheckEquivalence(a, b, {}, {}, TMethod::SAT);
  const TEquivalence table = analysis::CheckEquivalence(a, b, {}, {}, TMethod::TABLE);
  ASSERT_EQ(sat.Status, TAnalysisStatus::DONE);
  EXPECT_EQ(sat.Equivalent, table.Equivalent);
  if (!sat.Equivalent) {
    EXPECT_NE(sat.LeftValue, sat.RightValue);
  }
}

// Two writings of one function whose groups share no gate, joined into one wide OR or AND, so
// that the groups' boundaries are gone: regrouped by their inputs, each group meets its rewriting
// as a gate of its own. Pairs of few variables are joined (by their own top operator) to more
// groups written alike on both sides, ten variables more, so that the sweep alone, which proves
// gates of up to twelve inputs by their table, cannot prove the whole.
TEST(Encoding, WideOperatorsRegroupedByTheirInputs) {
  struct TCase {
    std::string Left, Right;
    bool OneGate;      // one gate after grouping and sweeping (else the solver decides)
    std::string Join;  // " ^ " or " & ": the operator that joins the groups written alike
  };
  const std::string flatOr = "A & (¬B ^ C) ^ D ^ E & (¬F ^ G) ^ H";
  const std::string product = "(A ^ ¬B & C) & D & (E ^ ¬F & G) & H";
  // Four groups A & (¬B ^ C) ^ D over A to P, and each group's rewriting, in the reverse order.
  std::string wideOr, wideRewritten, wideChanged;
  for (int g = 0; g < 4; ++g) {
    auto name = [&](int k) { return std::string(1, static_cast<char>('A' + 4 * g + k)); };
    wideOr += (g ? " ^ " : "") + (name(0) + " & (" + kNot + name(1) + " ^ " + name(2) + ") ^ " + name(3));
    const std::string head = name(3) + " ^ " + name(2) + " & " + name(0) + " ^ " + name(0) + " & ";
    wideRewritten = head + kNot + name(1) + (g ? " ^ " : "") + wideRewritten;
    wideChanged = head + (g == 2 ? "" : kNot) + name(1) + (g ? " ^ " : "") + wideChanged;
  }
  const std::string factored = "(A ^ B ^ C ^ D) & (E ^ F ^ G ^ H) & (I ^ J ^ K ^ L) & (M ^ N ^ O ^ P)";
  std::string products, changedProducts;
  for (int p = 0; p < 256; ++p) {
    std::string term;
    for (int s = 0; s < 4; ++s)
      term += (s ? " & " : "") + std::string(1, static_cast<char>('A' + 4 * s + ((p >> (2 * s)) & 3)));
    products += (p ? " ^ " : "") + term;
    changedProducts += (p ? " ^ " : "") + (p == 77 ? kNot + term : term);
  }
  const TCase cases[] = {
      // A flat OR of rewritten groups in another order, and with one literal changed.
      {flatOr, "H ^ G & E ^ E & ¬F ^ D ^ C & A ^ A & ¬B", true, " ^ "},
      {flatOr, "H ^ ¬G & E ^ E & ¬F ^ D ^ C & A ^ A & ¬B", false, " ^ "},
      {flatOr, "H ^ G & E ^ E & ¬F ^ D ^ C & A ^ A & B", false, " ^ "},
      // The same as a product of sums.
      {product, "H & (G ^ E) & (E ^ ¬F) & D & (C ^ A) & (A ^ ¬B)", true, " & "},
      {product, "H & (G ^ E) & (E ^ ¬F) & ¬D & (C ^ A) & (A ^ ¬B)", false, " & "},
      // Inside a part of an AND, itself wide: the grouping goes down into the parts.
      {"(" + wideOr + ") & (Q ^ R)", "(R ^ Q) & (" + wideRewritten + ")", true, ""},
      {"(" + wideOr + ") & (Q ^ R)", "(R ^ Q) & (" + wideChanged + ")", false, ""},
      // A group on one side only, or with a part absorbed on the other.
      {"A & B ^ C", "C ^ B & A ^ A & B & D", true, " ^ "},
      {"A & B ^ C", "C ^ B & A ^ A & ¬B & D", false, " ^ "},
      {"A & B ^ C & D ^ E", "E ^ D & C ^ B & A ^ A & B & C", true, " ^ "},
      // Merged in turn: A & B & (A ^ B) is A & B, which rebuilds the right part into an older
      // gate, the left's A & B ^ A & C, and the left part is merged into that.
      {"A & (B ^ C) & (A & B ^ A & C) & D", "(A & B & (A ^ B) ^ A & C) & D", true, " & "},
      // A part FALSE on each side, in groups of their own: both are FALSE.
      {"A & (¬A ^ B) & ¬B & C", "C & D & ¬E & (E ^ ¬D)", true, " & "},
      {"A & (¬A ^ B) & ¬B & C", "C & D & ¬E & (E ^ D)", false, " & "},
      // A part TRUE on one side: both are TRUE.
      {"A ^ ¬A & B ^ ¬B ^ C", "D ^ C ^ ¬D", true, " ^ "},
      // A sum of products against the same function factored, in groups of four variables.
      {"(A ^ B) & (C ^ D) ^ (E ^ F) & (G ^ H)",
       "A & C ^ A & D ^ B & C ^ B & D ^ E & G ^ E & H ^ F & G ^ F & H", true, " ^ "},
      {"(A ^ B) & (C ^ D) ^ (E ^ F) & (G ^ H)",
       "A & C ^ A & D ^ B & C ^ B & D ^ E & G ^ E & H ^ F & G ^ F & ¬H", false, " ^ "},
      // And over sixteen, beyond what the sweep proves by a table: the solver's.
      {factored, products, false, ""},
      {factored, changedProducts, false, ""},
  };
  for (const TCase& c : cases) {
    std::string left = c.Left, right = c.Right;
    if (!c.Join.empty()) {
      const std::string alike = c.Join == " ^ " ? "QA & QB ^ QC & QD ^ QE & QF ^ QG & QH ^ QI & QJ"
                                                : "(QA ^ QB) & (QC ^ QD) & (QE ^ QF) & (QG ^ QH) & (QI ^ QJ)";
      left += c.Join + alike;
      right += c.Join + alike;
    }
    SCOPED_TRACE(left + "  vs  " + right);
    EXPECT_EQ(OneGateAfterGrouping(left, right), c.OneGate);
    ExpectSolverAsTable(left, right);
  }
}

// Groups A & (¬B ^ C) ^ D against D ^ C & A ^ A & ¬B in the reverse order, all in one flat OR:
// thousands of variables, decided without the solver, and a literal changed in one group found.
TEST(Encoding, AFlatOrOfRewrittenGroups) {
  std::string left, right, changed;
  for (int g = 0; g < 2000; ++g) {
    auto name = [&](int k) {
      std::string text = "V";
      for (int i = 4 * g + k, digit = 0; digit < 4; ++digit, i /= 26) text += static_cast<char>('A' + i % 26);
      return text;
    };
    const std::string a = name(0), b = name(1), c = name(2), d = name(3);
    left += (g ? " ^ " : "") + (a + " & (" + kNot + b + " ^ " + c + ") ^ " + d);
    const std::string group = d + " ^ " + c + " & " + a + " ^ " + a + " & " + kNot + b;
    right = group + (g ? " ^ " : "") + right;
    changed =
        (g == 1234 ? d + " ^ " + c + " & " + a + " ^ " + a + " & " + b : group) + (g ? " ^ " : "") + changed;
  }
  EXPECT_TRUE(OneGateAfterGrouping(left, right));
  EXPECT_FALSE(OneGateAfterGrouping(left, changed));
  const TCompiledExpression a = CompileChecked(left), b = CompileChecked(right), c = CompileChecked(changed);
  EXPECT_TRUE(analysis::CheckEquivalence(a, b, {}, {}, TMethod::SAT).Equivalent);
  const TEquivalence found = analysis::CheckEquivalence(a, c, {}, {}, TMethod::SAT);
  ASSERT_FALSE(found.Equivalent);
  EXPECT_NE(found.LeftValue, found.RightValue);
}

// The variables of a random expression over A, B, ... moved on by offset letters (TRUE and FALSE
// kept).
std::string Shifted(const std::string& text, int offset) {
  std::string shifted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, "TRUE") == 0 || text.compare(i, 5, "FALSE") == 0) {
      const std::size_t length = text[i] == 'T' ? 4 : 5;
      shifted += text.substr(i, length);
      i += length - 1;
    } else if (text[i] >= 'A' && text[i] <= 'Z') {
      shifted += static_cast<char>(text[i] + offset);
    } else {
      shifted += text[i];
    }
  }
  return shifted;
}

// Random operands over windows of the variables that overlap now and then, joined by one wide AND
// or OR; on the other side each operand in another order, half of them written out as their
// minterms (so that they share no gate), and now and then one of them replaced.
TEST(Encoding, RegroupedOperandsAgreeWithTheTable) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    const int count = 2 + static_cast<int>(random() % 4);
    const std::string join = random() % 2 ? " ^ " : " & ";
    std::vector<std::string> lefts, rights;
    for (int i = 0; i < count; ++i) {
      const int offset = static_cast<int>(random() % 8);
      const std::string operand = RandomExpression(random, 3, 2 + static_cast<int>(random() % 3));
      lefts.push_back("(" + Shifted(operand, offset) + ")");
      std::string other = operand;
      if (random() % 2) {
        const std::vector<bool> table = TruthTable(CompileChecked(operand), Names(3));
        other = SumOfMinterms(3, [&](std::uint32_t m) { return table[m]; });
      }
      rights.push_back("(" + Shifted(other, offset) + ")");
    }
    std::shuffle(rights.begin(), rights.end(), random);
    if (random() % 3 == 0)
      rights[0] = "(" + Shifted(RandomExpression(random, 3, 3), static_cast<int>(random() % 8)) + ")";
    std::string left, right;
    for (int i = 0; i < count; ++i) {
      left += (i ? join : "") + lefts[static_cast<std::size_t>(i)];
      right += (i ? join : "") + rights[static_cast<std::size_t>(i)];
    }
    SCOPED_TRACE(left + "  vs  " + right);
    ExpectSolverAsTable(left, right);
  }
}

// Random expressions rich in exclusive ORs (of subexpressions, of constants, nested and repeated),
// so that merged parities with and without the limit on their inputs reach the solver.
std::string RandomXors(std::mt19937& random, int variables, int depth) {
  if (depth == 0 || random() % 5 == 0)
    return RandomExpression(random, variables, 1 + static_cast<int>(random() % 3));
  const std::string a = RandomXors(random, variables, depth - 1);
  const std::string b = random() % 4 == 0 ? a : RandomXors(random, variables, depth - 1);
  const std::string both = Xor(a, b, random() % 2 == 0);
  switch (random() % 4) {
    case 0:
      return kNot + "(" + both + ")";
    case 1:
      return "(" + both + ") & " + RandomExpression(random, variables, 2);
    case 2:
      return "(" + both + ") ^ " + RandomExpression(random, variables, 2);
    default:
      return both;
  }
}

TEST(Encoding, TheSolverAgreesWithTheTable) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const int variables = 1 + round % 7;
    const std::string left = RandomXors(random, variables, 1 + round % 4);
    const std::string right =
        round % 3 == 0 ? left + " & TRUE" : RandomXors(random, variables, 1 + round % 4);
    SCOPED_TRACE(left + "  vs  " + right);
    const TCompiledExpression a = CompileChecked(left), b = CompileChecked(right);
    const TClassification table = analysis::Classify(a, {}, {}, TMethod::TABLE);
    const TClassification sat = analysis::Classify(a, {}, {}, TMethod::SAT);
    EXPECT_EQ(sat.Class, table.Class);
    if (sat.TrueWitness) {
      EXPECT_TRUE(a.Evaluate(*sat.TrueWitness));
    }
    if (sat.FalseWitness) {
      EXPECT_FALSE(a.Evaluate(*sat.FalseWitness));
    }
    EXPECT_EQ(analysis::CheckEquivalence(a, b, {}, {}, TMethod::SAT).Equivalent,
              analysis::CheckEquivalence(a, b, {}, {}, TMethod::TABLE).Equivalent);
  }
}

// With a limit of two or three inputs to a merged exclusive OR, nested ones stay gates of their
// own: each goal's answer from the solver still agrees with the table, and every model holds.
TEST(Encoding, ParitiesBeyondTheLimitStayRight) {
  std::mt19937 random(13);
  for (int round = 0; round < 200; ++round) {
    const std::string text = RandomXors(random, 1 + round % 6, 2 + round % 3);
    SCOPED_TRACE(text);
    const TCompiledExpression compiled = CompileChecked(text);
    const std::vector<bool> table = TruthTable(compiled, compiled.Variables());
    TAnalysisControl control;
    TPoller poller(control);
    TEncoder encoder(static_cast<std::size_t>(2 + round % 2));
    std::vector<int> inputs;
    for (std::size_t i = 0; i < compiled.Variables().size(); ++i) inputs.push_back(encoder.NewVariable());
    const int root = *encoder.Encode(compiled, inputs, poller);
    for (const int goal : {root, -root}) {
      const bool expected = std::count(table.begin(), table.end(), goal == root) > 0;
      const TCnf cnf = *encoder.Write({{goal}}, poller);
      if (cnf.Unsatisfiable) {
        EXPECT_FALSE(expected);
        continue;
      }
      analysis::TSatSolver solver(poller);
      solver.Add(cnf);
      const analysis::TSolved solved = solver.Solve();
      ASSERT_EQ(solved == analysis::TSolved::SATISFIABLE, expected);
      if (expected) {
        EXPECT_EQ(compiled.Evaluate(solver.Model(cnf, inputs)), goal == root);
      }
    }
  }
}

// The pigeonhole problem of 10 pigeons in 9 holes: seconds of search, cancelled from another thread.
TEST(Encoding, ACancelReachesTheSearch) {
  const int pigeons = 10, holes = 9;
  auto name = [](int p, int h) {
    return "P" + std::string(1, static_cast<char>('A' + p)) + "H" +
           std::string(1, static_cast<char>('A' + h));
  };
  std::string text;
  for (int p = 0; p < pigeons; ++p) {
    text += text.empty() ? "(" : " & (";
    for (int h = 0; h < holes; ++h) text += (h ? " ^ " : "") + name(p, h);
    text += ")";
  }
  for (int h = 0; h < holes; ++h) {
    for (int p = 0; p < pigeons; ++p) {
      for (int q = p + 1; q < pigeons; ++q)
        text += " & (" + kNot + name(p, h) + " ^ " + kNot + name(q, h) + ")";
    }
  }
  const TCompiledExpression compiled = CompileChecked(text);
  std::atomic<bool> cancel{false};
  std::atomic<bool> searching{false};
  TAnalysisControl control;
  control.Cancel = &cancel;
  control.OnProgress = [&](const std::string& stage, double) {
    if (stage == "Searching for an assignment") searching = true;
  };
  std::thread canceller([&] {
    while (!searching) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cancel = true;
  });
  const TClassification found = TBooleanAnalyser().Classify(compiled, {}, control);
  canceller.join();
  EXPECT_EQ(found.Status, TAnalysisStatus::CANCELLED);
}

}  // namespace
