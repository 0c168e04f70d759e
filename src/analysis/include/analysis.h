// Analysis of checked expressions: classification, equivalence, minimal sums of products and
// products of sums, and truth tables read row by row.
//
// Everything works on the evaluator's compiled form (TBooleanEvaluator::Compile), so an expression
// is checked, and rejected, exactly as Evaluate checks it. Text is std::string of Windows-1252
// bytes, as in the evaluator; variable names are those of TCompiledExpression::Variables().
//
// Threads: an object runs one call at a time. Separate objects may be used on separate threads at
// once, and the const members of TTruthTableRows may be called from several threads together. The
// long calls poll the cancel flag of their TAnalysisControl (which another thread sets) at least
// every few milliseconds, and call its OnProgress on the calling thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "booleval.h"

// How a long call ended.
enum class TAnalysisStatus : std::uint8_t {
  DONE,         // finished; the result holds the answer
  CANCELLED,    // the cancel flag was set; the result holds nothing more
  REFUSED,      // the input is beyond what the call handles; the result's Note says why
  SINK_FAILED,  // a table writer's sink refused more text
};

// Reports how far a long call has come: what it is doing, and the fraction done from 0 to 1, or a
// negative fraction when the stage cannot tell (a SAT search).
using TProgressEvent = std::function<void(const std::string& stage, double fraction)>;

// The hooks a long call takes from its caller. Both are optional.
struct TAnalysisControl {
  // Set to true, from any thread, to stop the call; it then returns within about 10 ms with the
  // status CANCELLED.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread, at most about every 50 ms, and once as each stage starts.
  TProgressEvent OnProgress;

  bool Cancelled() const { return Cancel != nullptr && Cancel->load(std::memory_order_relaxed); }
};

// Values given to some variables beforehand, by name (upper case, as Variables() gives them). The
// analysis then ranges over the other variables only; names that the expression lacks are ignored.
using TVariableValues = std::map<std::string, bool>;

// "A=TRUE B=FALSE": the named values of an assignment, in the order given. Only the variables whose
// entry in shown is true (or all, when shown is empty) are written.
std::string AssignmentText(const std::vector<std::string>& names, const std::vector<bool>& values,
                           const std::vector<bool>& shown = {});

enum class TFunctionClass : std::uint8_t {
  TAUTOLOGY,      // True under every assignment
  CONTRADICTION,  // False under every assignment
  SATISFIABLE,    // True under some assignments and False under others
};

// What Classify found.
struct TClassification {
  TAnalysisStatus Status = TAnalysisStatus::DONE;
  TFunctionClass Class = TFunctionClass::SATISFIABLE;
  // The expression's variables (Variables() order) and, for each, whether the caller fixed it.
  std::vector<std::string> Variables;
  std::vector<bool> Fixed;
  // An assignment of every variable (fixed ones at their value) under which the expression is True,
  // and one under which it is False, where such exist.
  std::optional<std::vector<bool>> TrueWitness;
  std::optional<std::vector<bool>> FalseWitness;
  // Whether the answer came from the whole truth table; then the rows over the free variables were
  // counted. Otherwise the SAT solver decided it, and the counts are 0.
  bool Counted = false;
  std::uint64_t Rows = 0;
  std::uint64_t TrueRows = 0;
};

// What CheckEquivalence found.
struct TEquivalence {
  TAnalysisStatus Status = TAnalysisStatus::DONE;
  bool Equivalent = false;
  // The union of the two expressions' variables: the left one's in order, then the right one's new
  // ones. Fixed[i] says whether the caller fixed Variables[i].
  std::vector<std::string> Variables;
  std::vector<bool> Fixed;
  // When not equivalent: an assignment of Variables under which the two differ, and their values.
  std::vector<bool> Assignment;
  bool LeftValue = false;
  bool RightValue = false;
};

// One literal of a product or a sum: a variable (index into Variables() of the expression) and
// whether it is negated.
struct TLiteral {
  std::uint32_t Variable = 0;
  bool Negated = false;

  friend bool operator==(const TLiteral&, const TLiteral&) = default;
};

// What MinimiseSumOfProducts or MinimiseProductOfSums found.
struct TMinimalForm {
  TAnalysisStatus Status = TAnalysisStatus::DONE;
  // The form in the expression language, accepted by the evaluator and equal to the expression
  // under every assignment: "¬A & B ^ C" or "(A ^ B) & ¬C"; "TRUE" or "FALSE" for a constant.
  std::string Text;
  // The terms (products of a sum of products, sums of a product of sums), each a list of literals
  // in variable order; no term for FALSE (sum) or TRUE (product), one empty term for TRUE (sum) or
  // FALSE (product).
  std::vector<std::vector<TLiteral>> Terms;
  std::size_t Literals = 0;  // the number of literals over all terms
  // Whether no form of fewer terms, or of as many terms and fewer literals, exists.
  bool ProvenMinimal = false;
  // Whether the exact search stopped at the budget (SetSearchBudget); the form is then an
  // irredundant cover of prime implicants, not proven minimal.
  bool StoppedAtBudget = false;
  std::size_t FreeVariables = 0;  // the number of variables the form ranges over
  // Empty when proven minimal; otherwise one English sentence saying why not, or why REFUSED.
  std::string Note;
};

// The analyses of one or two compiled expressions. Holds only settings between calls.
class TBooleanAnalyser {
 public:
  // The most free variables for which a minimal form is proven minimal.
  static constexpr std::size_t kMaxExactVariables = 16;
  // The most free variables for which a minimal form is given at all (not proven above 16).
  static constexpr std::size_t kMaxMinimiseVariables = 24;
  // The default budget of a minimisation, in units of the exact search's work (an entry of the
  // covering table looked at by its lower bound, some 6 ns on a desktop core). The budget pays for
  // the whole minimisation, not only for the search: the truth table, the prime implicants and the
  // covering table are charged at about what they cost (at most half the budget, however long the
  // expression), and the search spends the rest. A small function so leaves the search more than a
  // large one, and the hardest functions of up to 12 variables stop after about 50 ms of search.
  // A part the search leaves unfinished then has its cover improved by a local search and goes to
  // an integer program, whose allowances the budget also sets (some 5 ms and 40 ms more at most;
  // the search of a function of up to 8 variables keeps 40% of the budget and its program has
  // three times the allowance), and a cover still not proven is shortened by the
  // expand / irredundant / reduce iteration, with work the budget sets too; it is marked
  // StoppedAtBudget, and a minimal form of up to 12 variables takes under 100 ms. Many random
  // functions of 9 or more variables written out minterm by minterm are such; functions of up to 16
  // variables with some structure finish far within it.
  // The same input always stops alike.
  static constexpr std::uint64_t kDefaultSearchBudget = 8'000'000;

  // The budget of a minimisation (see kDefaultSearchBudget); 0 means none.
  void SetSearchBudget(std::uint64_t steps) { fSearchBudget = steps; }
  std::uint64_t SearchBudget() const { return fSearchBudget; }

  // Decides the class of expression over its variables not in fixed, with witnesses, for any number
  // of variables: by the whole truth table while that is cheap, by the SAT solver beyond.
  TClassification Classify(const TCompiledExpression& expression, const TVariableValues& fixed = {},
                           const TAnalysisControl& control = {}) const;

  // Whether left and right have the same value under every assignment of the union of their
  // variables (those in fixed held at their value), matched by name; any number of variables.
  TEquivalence CheckEquivalence(const TCompiledExpression& left, const TCompiledExpression& right,
                                const TVariableValues& fixed = {},
                                const TAnalysisControl& control = {}) const;

  // A sum of products of fewest products, then fewest literals, over the variables not in fixed.
  // Proven minimal up to kMaxExactVariables free variables (unless the budget stops the search);
  // an irredundant cover of prime implicants up to kMaxMinimiseVariables; REFUSED beyond.
  TMinimalForm MinimiseSumOfProducts(const TCompiledExpression& expression, const TVariableValues& fixed = {},
                                     const TAnalysisControl& control = {}) const;
  // The same for a product of sums, of fewest sums, then fewest literals.
  TMinimalForm MinimiseProductOfSums(const TCompiledExpression& expression, const TVariableValues& fixed = {},
                                     const TAnalysisControl& control = {}) const;

 private:
  std::uint64_t fSearchBudget = kDefaultSearchBudget;
};

// Text formats of a whole truth table.
enum class TTableFormat : std::uint8_t {
  CSV,       // a header line "A,B,Result", then one line per row: "FALSE,TRUE,TRUE"
  MARKDOWN,  // "| A | B | Result |", "|---|---|---|", then "| FALSE | TRUE | TRUE |"
  TEXT,      // aligned for reading: "A      B      | Result", then "FALSE  TRUE   | TRUE"; each
             // column as wide as its name and at least as wide as FALSE, two blanks after it
};

// Receives text as a table is written; returns false to stop the writing (a write error).
using TTextSink = std::function<bool(std::string_view text)>;

// The truth table of an expression over its variables not in fixed, read a row at a time. Row 0 is
// every free variable FALSE; counting up, the first free variable changes slowest and the last
// fastest. Keeps its own copy of the expression. Every row is computed by the block evaluation that
// the minimal forms use, many words of 64 rows at once.
class TTruthTableRows {
 public:
  // The most free variables a table may range over: 2^24 rows.
  static constexpr std::size_t kMaxVariables = 24;

  explicit TTruthTableRows(const TCompiledExpression& expression, const TVariableValues& fixed = {});

  // The names of the free variables, in order of first occurrence: the columns before the result.
  const std::vector<std::string>& Columns() const { return fColumns; }
  // Whether the table is small enough to read (at most kMaxVariables columns). A table that does not
  // fit has no rows: RowCount() is 0, Write refuses it, and every cell and value is FALSE.
  bool Fits() const { return fColumns.size() <= kMaxVariables; }
  // Empty when the table fits; otherwise why it cannot be read (TableLimitText in report.h).
  std::string Note() const;
  std::uint64_t RowCount() const { return Fits() ? std::uint64_t{1} << fColumns.size() : 0; }

  // The value of the column's variable in row.
  bool Cell(std::uint64_t row, std::size_t column) const;
  // The expression's value in row; FALSE past the last row.
  bool Value(std::uint64_t row) const;
  // The values of count words of 64 rows from word firstWord: bit k of word w is the value in row
  // 64 (firstWord + w) + k, 0 past the last row. Nothing when control cancels first (its progress
  // is not called). One pass of the program computes many words: read as many as you can at once.
  std::optional<std::vector<std::uint64_t>> ValueWords(std::uint64_t firstWord, std::size_t count,
                                                       const TAnalysisControl& control = {}) const;

  // Writes the whole table to sink in format; DONE, CANCELLED, SINK_FAILED, or REFUSED, having
  // written nothing, when the table does not fit (Note says why). The text comes in pieces of at
  // most some 64 KB, the header line(s) first and alone.
  TAnalysisStatus Write(TTableFormat format, const TTextSink& sink,
                        const TAnalysisControl& control = {}) const;

 private:
  // The values of the 2^low rows from row index * 2^low, in words of 64 rows: the first columns
  // held at index's bits, the last low columns free. Nothing when control cancels first.
  std::optional<std::vector<std::uint64_t>> RowBlock(std::uint64_t index, std::size_t low,
                                                     const TAnalysisControl& control) const;

  TCompiledExpression fExpression;
  std::vector<std::optional<bool>> fFixed;  // one entry per variable of the expression
  std::vector<std::string> fColumns;
  std::vector<std::size_t> fFreeIndexes;  // the expression's variable index of each column
};
