// tarnivel-cli's analyses, each a thin report of one call of the analysis library.
#include "analysis_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis.h"
#include "shown_text.h"
#include "truth_table.h"
#include "windows1252.h"

namespace {

// "A=TRUE B=FALSE" for the variables the command line left free.
std::string Assignment(const std::vector<std::string>& names, const std::vector<bool>& values,
                       const std::vector<bool>& fixed) {
  std::vector<bool> shown(fixed.size());
  for (std::size_t i = 0; i < fixed.size(); ++i) shown[i] = !fixed[i];
  return Windows1252ToUtf8(AssignmentText(names, values, shown));
}

// "; True when A=TRUE B=FALSE", or nothing when no variable is free to show.
std::string When(const char* value, const std::string& assignment) {
  return assignment.empty() ? std::string() : std::string("; ") + value + " when " + assignment;
}

int Equivalence(const TCliOptions& options, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> left = reporter.CompileExpression(*options.Expression);
  if (!left) return kExitFailed;
  const std::optional<TCompiledExpression> right = reporter.CompileExpression(*options.Other);
  if (!right) return kExitFailed;
  const TEquivalence found = TBooleanAnalyser().CheckEquivalence(*left, *right, options.Values);
  if (found.Equivalent) {
    reporter.Line("Equivalent");
    return kExitTrue;
  }
  const std::string assignment = Assignment(found.Variables, found.Assignment, found.Fixed);
  reporter.Line("Not equivalent: EXPRESSION is " + BoolToStr(found.LeftValue) + " and OTHER is " +
                BoolToStr(found.RightValue) + (assignment.empty() ? "" : " when " + assignment));
  return kExitFalse;
}

int Minimise(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  const TBooleanAnalyser analyser;
  const TMinimalForm form = options.Cnf ? analyser.MinimiseProductOfSums(*compiled, options.Values)
                                        : analyser.MinimiseSumOfProducts(*compiled, options.Values);
  if (form.Status != TAnalysisStatus::DONE) {
    reporter.Failure(form.Note);
    return kExitFailed;
  }
  const std::string text = Windows1252ToUtf8(form.Text);
  if (options.Quiet) {
    reporter.Line(text);
    // The form alone on the output; that it is not proven minimal still has to be said.
    if (!form.Note.empty()) {
      std::fflush(streams.Out);
      std::fprintf(streams.Err, "%s\n", form.Note.c_str());
    }
    return kExitTrue;
  }
  const std::string label =
      form.ProvenMinimal
          ? (options.Cnf ? "Minimal product of sums" : "Minimal sum of products")
          : (options.Cnf ? "Product of sums, not proven minimal" : "Sum of products, not proven minimal");
  reporter.Line(label + ": " + text);
  if (!form.Note.empty()) reporter.Line(form.Note);
  return kExitTrue;
}

// The aligned table of --table, which --classify may follow.
bool WriteTextTable(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter,
                    const TCompiledExpression& compiled, int& status) {
  std::vector<std::optional<bool>> fixed;
  for (const std::string& name : compiled.Variables()) {
    const auto set = options.Values.find(name);
    fixed.push_back(set == options.Values.end() ? std::nullopt : std::optional<bool>(set->second));
  }
  const TTruthTable table(compiled, std::move(fixed));
  if (!table.Fits()) {
    reporter.Failure(TTruthTable::TooManyVariables(table.Columns().size()));
    status = kExitFailed;
    return false;
  }
  std::uint64_t trueRows = 0;
  status = table.Write(streams.Out, trueRows) ? kExitTrue : kExitOutput;
  return status == kExitTrue;
}

int Table(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  if (options.Format == TCliTableFormat::TEXT) {
    int status;
    WriteTextTable(options, streams, reporter, *compiled, status);
    return status;
  }
  const TTruthTableRows rows(*compiled, options.Values);
  if (!rows.Fits()) {
    reporter.Failure(TTruthTable::TooManyVariables(rows.Columns().size()));
    return kExitFailed;
  }
  const TTableFormat format =
      options.Format == TCliTableFormat::CSV ? TTableFormat::CSV : TTableFormat::MARKDOWN;
  const TAnalysisStatus status = rows.Write(format, [&](std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), streams.Out) == text.size();
  });
  return status == TAnalysisStatus::DONE ? kExitTrue : kExitOutput;
}

int Classify(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  int status;
  if (options.Table && !WriteTextTable(options, streams, reporter, *compiled, status)) return status;
  const TClassification found = TBooleanAnalyser().Classify(*compiled, options.Values);
  const std::string rows = std::to_string(found.Rows) + (found.Rows == 1 ? " row" : " rows");
  std::string line;
  switch (found.Class) {
    case TFunctionClass::TAUTOLOGY:
      line = found.Counted ? "Tautology: True in all " + rows : "Tautology: True under every assignment";
      break;
    case TFunctionClass::CONTRADICTION:
      line = found.Counted ? "Contradiction: False in all " + rows
                           : "Contradiction: False under every assignment";
      break;
    case TFunctionClass::SATISFIABLE:
      line = found.Counted ? "Satisfiable: True in " + std::to_string(found.TrueRows) + " of " + rows
                           : "Satisfiable";
      break;
  }
  std::string witnesses;
  if (found.TrueWitness)
    witnesses += When("True", Assignment(found.Variables, *found.TrueWitness, found.Fixed));
  if (found.FalseWitness)
    witnesses += When("False", Assignment(found.Variables, *found.FalseWitness, found.Fixed));
  // Uncounted, "Satisfiable: True when ...; False when ...".
  if (!found.Counted && found.Class == TFunctionClass::SATISFIABLE && !witnesses.empty()) witnesses[0] = ':';
  reporter.Line(line + witnesses);
  return found.Class == TFunctionClass::TAUTOLOGY       ? kExitTautology
         : found.Class == TFunctionClass::CONTRADICTION ? kExitContradiction
                                                        : kExitSatisfiable;
}

}  // namespace

bool IsAnalysis(const TCliOptions& options) {
  return options.Table || options.Classify || options.Other || options.Simplify || options.Cnf;
}

int RunAnalysis(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  if (options.Classify) return Classify(options, streams, reporter);
  if (options.Other) return Equivalence(options, reporter);
  if (options.Simplify || options.Cnf) return Minimise(options, streams, reporter);
  return Table(options, streams, reporter);
}
