// tarnivel-cli's Karnaugh maps and lists of terms: --kmap as text and Markdown, with --cnf, beyond
// six variables, with fixed variables; --minterms alone and after a form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run_cli.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(CliKarnaughMap, Maps) {
  const TCase cases[] = {
      {"the map, the form's products by letter and the cells each covers",
       {"--kmap", "a & ¬b ^ ¬a & b ^ a & b & c"},
       "",
       Lines({Echo("a & ¬b ^ ¬a & b ^ a & b & c"), "a \\ b c  00  01  11  10", "      0   0   0   1   1",
              "      1   1   1   1   0", "", "Minimal sum of products: a & ¬b ^ a & c ^ ¬a & b",
              "  a: a & ¬b", "  b: a & c", "  c: ¬a & b", "", "a \\ b c  00  01  11  10",
              "      0   .   .   c   c", "      1   a  ab   b   ."}),
       "",
       0},
      {"--cnf: the zeros and the product of sums, quietly; names as first written",
       {"--kmap", "--cnf", "-q", "Door & Lock"},
       "",
       Lines({"Door \\ Lock  0  1", "          0  0  0", "          1  0  1", "",
              "Minimal product of sums: Door & Lock", "  a: Door", "  b: Lock", "", "Door \\ Lock   0   1",
              "          0  ab   a", "          1   b   ."}),
       "",
       0},
      {"a constant has one group over the whole map",
       {"--kmap", "-q", "a ^ ¬a"},
       "",
       Lines({"a  0  1", "   1  1", "", "Minimal sum of products: TRUE", "  a: TRUE", "", "a  0  1",
              "   a  a"}),
       "",
       0},
      {"Markdown, for a document: the map alone",
       {"--kmap", "--format", "markdown", "x & y"},
       "",
       Lines({"| x \\ y | 0 | 1 |", "|---|:---:|:---:|", "| 0 | 0 | 0 |", "| 1 | 0 | 1 |", "",
              "Minimal sum of products: x & y", "", "- a: x & y", "", "| x \\ y | 0 | 1 |",
              "|---|:---:|:---:|", "| 0 | . | . |", "| 1 | . | a |"}),
       "",
       0},
      {"more than six variables are refused, naming the limit",
       {"--kmap", "a ^ b ^ c ^ d ^ e ^ f ^ g"},
       "",
       Lines({Echo("a ^ b ^ c ^ d ^ e ^ f ^ g"), kFailed,
              "Too many variables for a Karnaugh map: 7 (at most 6)"}),
       "",
       2},
      {"a faulty expression",
       {"--kmap", "a & & b"},
       "",
       Lines({Echo("a & & b"), kFailed, "Syntax error at 5"}),
       Lines({"a & & b", "    ^"}),
       2},
  };
  for (const TCase& row : cases) Check(row);
  // Six free variables: four maps in two rows of two, each under its values.
  const TRun six = RunCli({"--kmap", "-q", "-s", "G=true", "a & b & c & d & e & f & g"});
  EXPECT_EQ(six.Status, 0);
  EXPECT_THAT(six.Out, StartsWith("a=0 b=0                      a=0 b=1\n"
                                  "c d \\ e f  00  01  11  10    c d \\ e f  00  01  11  10\n"));
  EXPECT_THAT(six.Out, HasSubstr("\na=1 b=0                      a=1 b=1\n"));
  EXPECT_THAT(six.Out,
              HasSubstr("Minimal sum of products: a & b & c & d & e & f\n  a: a & b & c & d & e & f\n"));
}

TEST(CliKarnaughMap, Minterms) {
  const TCase cases[] = {
      {"alone",
       {"--minterms", "a & ¬b ^ c"},
       "",
       Lines({Echo("a & ¬b ^ c"), "Minterms: \u03a3m(1, 3, 4, 5, 7)", "Maxterms: \u03a0M(0, 2, 6)"}),
       "",
       0},
      {"after the minimal form",
       {"--simplify", "--minterms", "-q", "a ^ b"},
       "",
       Lines({"a ^ b", "Minterms: \u03a3m(1, 2, 3)", "Maxterms: \u03a0M(0)"}),
       "",
       0},
      {"after the map",
       {"--kmap", "--cnf", "--minterms", "-q", "a"},
       "",
       Lines({"a  0  1", "   0  1", "", "Minimal product of sums: a", "  a: a", "", "a  0  1", "   a  .", "",
              "Minterms: \u03a3m(1)", "Maxterms: \u03a0M(0)"}),
       "",
       0},
  };
  for (const TCase& row : cases) Check(row);
  // More than 24 variables: the table's limit.
  std::string wide = "a";
  for (char c = 'b'; c <= 'z'; ++c) wide += std::string(" ^ ") + c;
  const TRun refused = RunCli({"--minterms", wide});
  EXPECT_THAT(refused.Out, HasSubstr("Too many variables for a truth table: 26 (at most 24)"));
  EXPECT_EQ(refused.Status, 2);
}

TEST(CliKarnaughMap, UsageErrors) {
  const TUsage cases[] = {
      {{"--kmap", "--simplify", "a"}, "--simplify and --kmap cannot be used together"},
      {{"--kmap", "-t", "a"}, "--table and --kmap cannot be used together"},
      {{"--minterms", "--classify", "a"}, "--classify and --minterms cannot be used together"},
      {{"--kmap", "--format", "csv", "a"}, "--format csv does not apply to --kmap (text or markdown)"},
      {{"--kmap", "--format", "markdown", "-v", "a"}, "--format and --tokens cannot be used together"},
      {{"--kmap"}, "--kmap needs an EXPRESSION argument or --file FILE"},
  };
  for (const TUsage& row : cases) CheckUsage(row);
}

}  // namespace
