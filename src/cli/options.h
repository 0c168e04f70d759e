// The command line of tarnivel-cli: its options, its help text and its exit statuses.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Exit statuses, documented in the help text and the README.
inline constexpr int kExitTrue = 0;           // the expression is True
inline constexpr int kExitFalse = 1;          // the expression is False
inline constexpr int kExitFailed = 2;         // the evaluation failed (batch: some line failed)
inline constexpr int kExitTautology = 0;      // --classify: True in every row
inline constexpr int kExitContradiction = 1;  // --classify: False in every row
inline constexpr int kExitSatisfiable = 3;    // --classify: True in some rows, not all
inline constexpr int kExitUsage = 64;         // the command line is wrong
inline constexpr int kExitNoInput = 66;       // --file or --equiv-file could not be read
inline constexpr int kExitInternal = 70;      // the evaluator met an inconsistency it cannot explain
inline constexpr int kExitOutput = 74;        // standard output could not be written
inline constexpr int kExitInput = 74;         // standard input could not be read

// How --table writes the table.
enum class TCliTableFormat { TEXT, CSV, MARKDOWN };

struct TCliOptions {
  // The expression to evaluate; none for batch mode (no EXPRESSION, or "-").
  std::optional<std::string> Expression;
  // Values given with --set, by upper-cased name.
  std::map<std::string, bool> Values;
  bool Table = false;
  bool Classify = false;
  // The analyses: --equiv OTHER (or --equiv-file), --simplify, --cnf, and --format of --table.
  std::optional<std::string> Other;
  bool Simplify = false;
  bool Cnf = false;
  // --kmap: the Karnaugh map with the minimal sum of products (with --cnf, the product of sums);
  // --minterms: the lists of minterms and maxterms, alone or after --simplify, --cnf or --kmap.
  bool Kmap = false;
  bool Minterms = false;
  TCliTableFormat Format = TCliTableFormat::TEXT;
  // -f/--file and --equiv-file: where Expression and Other are to be read from ("-": standard
  // input); ReadExpressionFiles (input.h) reads them.
  std::optional<std::string> File;
  std::optional<std::string> OtherFile;
  // --steps: the evaluation step by step, before the outcome lines.
  bool Steps = false;
  bool Tokens = false;
  bool Quiet = false;
  bool Help = false;
  bool Version = false;
};

// Parses the arguments that follow the program name. Returns false on a usage error, with error
// saying what is wrong.
bool ParseArguments(const std::vector<std::string>& args, TCliOptions& options, std::string& error);

// The text of --help.
std::string HelpText();
