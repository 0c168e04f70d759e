// tarnivel-cli's analyses, each one call of the analysis library and the sentences of its report.
#include "analysis_modes.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "analysis.h"
#include "kmap.h"
#include "report.h"
#include "windows1252.h"

namespace {

// A sentence of the report, in UTF-8.
void Report(TCliReporter& reporter, const std::string& sentence) {
  reporter.Line(Windows1252ToUtf8(sentence));
}

int Equivalence(const TCliOptions& options, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> left = reporter.CompileExpression(*options.Expression);
  if (!left) return kExitFailed;
  const std::optional<TCompiledExpression> right = reporter.CompileExpression(*options.Other);
  if (!right) return kExitFailed;
  TEquivalence found = TBooleanAnalyser().CheckEquivalence(*left, *right, options.Values);
  // The names as first written; the other's are needed only where it brings new ones.
  const std::vector<std::string> leftNames = DisplayNames(*options.Expression, *left);
  const std::vector<std::string> rightNames = found.Variables.size() > leftNames.size()
                                                  ? DisplayNames(*options.Other, *right)
                                                  : std::vector<std::string>();
  RespellVariables(found, leftNames, *right, rightNames);
  Report(reporter, EquivalenceText(found, "EXPRESSION", "OTHER"));
  return found.Equivalent ? kExitTrue : kExitFalse;
}

int PrintForm(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter,
              const TMinimalForm& form);
std::optional<int> TermLists(const TCliOptions& options, TCliReporter& reporter,
                             const TCompiledExpression& compiled);

int Minimise(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  const TBooleanAnalyser analyser;
  TMinimalForm form = options.Cnf ? analyser.MinimiseProductOfSums(*compiled, options.Values)
                                  : analyser.MinimiseSumOfProducts(*compiled, options.Values);
  form.Text = Respelled(form.Text, compiled->Variables(), DisplayNames(*options.Expression, *compiled));
  if (form.Status != TAnalysisStatus::DONE) {
    reporter.Failure(form.Note);
    return kExitFailed;
  }
  if (options.Minterms) {
    // The lists after the form: the form is printed first, as without them.
    const int status = PrintForm(options, streams, reporter, form);
    return TermLists(options, reporter, *compiled).value_or(status);
  }
  return PrintForm(options, streams, reporter, form);
}

// The form's line, and why it is not proven minimal when it is not.
int PrintForm(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter,
              const TMinimalForm& form) {
  if (options.Quiet) {
    Report(reporter, form.Text);
    // The form alone on the output; that it is not proven minimal still has to be said.
    if (!form.Note.empty()) {
      std::fflush(streams.Out);
      std::fprintf(streams.Err, "%s\n", form.Note.c_str());
    }
    return kExitTrue;
  }
  Report(reporter, MinimalFormText(form, options.Cnf));
  if (!form.Note.empty()) Report(reporter, form.Note);
  return kExitTrue;
}

// The lists of minterms and maxterms (already UTF-8); the exit status when they cannot be given.
std::optional<int> TermLists(const TCliOptions& options, TCliReporter& reporter,
                             const TCompiledExpression& compiled) {
  const TTruthTableRows rows(compiled, options.Values);
  const std::optional<TTermLists> lists = TermListsText(rows);
  if (!lists) {
    reporter.Failure(rows.Note());
    return kExitFailed;
  }
  reporter.Line(lists->Minterms);
  reporter.Line(lists->Maxterms);
  return std::nullopt;
}

// The map, then its form and its groups, as text or Markdown; the lists of terms after it when
// asked for.
int KarnaughMap(const TCliOptions& options, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  const TKarnaughMap map =
      MakeKarnaughMap(*compiled, options.Values, DisplayNames(*options.Expression, *compiled));
  if (map.Status != TAnalysisStatus::DONE) {
    reporter.Failure(map.Note);
    return kExitFailed;
  }
  const std::string text = KarnaughMapText(
      map, options.Cnf,
      options.Format == TCliTableFormat::MARKDOWN ? TTableFormat::MARKDOWN : TTableFormat::TEXT);
  // A line at a time, each one ending where the text has a line end.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    Report(reporter, text.substr(at, end - at));
    at = end + 1;
  }
  if (options.Minterms) {
    Report(reporter, "");
    return TermLists(options, reporter, *compiled).value_or(kExitTrue);
  }
  return kExitTrue;
}

int Minterms(const TCliOptions& options, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  return TermLists(options, reporter, *compiled).value_or(kExitTrue);
}

// The table of --table in the format asked for (aligned text unless --format says otherwise), which
// --classify may follow; the exit status when it is not written whole.
std::optional<int> WriteTable(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter,
                              const TCompiledExpression& compiled) {
  const TTruthTableRows rows(compiled, options.Values);
  if (!rows.Fits()) {
    reporter.Failure(rows.Note());
    return kExitFailed;
  }
  const TTableFormat format = options.Format == TCliTableFormat::CSV        ? TTableFormat::CSV
                              : options.Format == TCliTableFormat::MARKDOWN ? TTableFormat::MARKDOWN
                                                                            : TTableFormat::TEXT;
  // The header comes first and alone: its names as first written.
  const std::vector<std::string> spellings = DisplayNames(*options.Expression, compiled);
  bool header = true;
  const TAnalysisStatus status = rows.Write(format, [&](std::string_view text) {
    if (header) {
      header = false;
      const std::string respelled = Respelled(text, compiled.Variables(), spellings);
      return std::fwrite(respelled.data(), 1, respelled.size(), streams.Out) == respelled.size();
    }
    return std::fwrite(text.data(), 1, text.size(), streams.Out) == text.size();
  });
  if (status != TAnalysisStatus::DONE) return kExitOutput;
  return std::nullopt;
}

int Table(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  return WriteTable(options, streams, reporter, *compiled).value_or(kExitTrue);
}

int Classify(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  const std::optional<TCompiledExpression> compiled = reporter.CompileExpression(*options.Expression);
  if (!compiled) return kExitFailed;
  if (options.Table) {
    if (const std::optional<int> status = WriteTable(options, streams, reporter, *compiled)) return *status;
  }
  TClassification found = TBooleanAnalyser().Classify(*compiled, options.Values);
  found.Variables = DisplayNames(*options.Expression, *compiled);
  Report(reporter, ClassificationText(found));
  return found.Class == TFunctionClass::TAUTOLOGY       ? kExitTautology
         : found.Class == TFunctionClass::CONTRADICTION ? kExitContradiction
                                                        : kExitSatisfiable;
}

}  // namespace

bool IsAnalysis(const TCliOptions& options) {
  return options.Table || options.Classify || options.Other || options.Simplify || options.Cnf ||
         options.Kmap || options.Minterms;
}

int RunAnalysis(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter) {
  if (options.Classify) return Classify(options, streams, reporter);
  if (options.Other) return Equivalence(options, reporter);
  if (options.Kmap) return KarnaughMap(options, reporter);
  if (options.Simplify || options.Cnf) return Minimise(options, streams, reporter);
  if (options.Minterms) return Minterms(options, reporter);
  return Table(options, streams, reporter);
}
