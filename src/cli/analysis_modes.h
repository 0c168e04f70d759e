// tarnivel-cli's analyses: --table, --classify, --equiv, --simplify and --cnf, on the analysis
// library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "booleval.h"
#include "options.h"
#include "streams.h"

// What the analyses take from the tool, so that an expression is checked and reported exactly as
// evaluation reports it.
class TCliReporter {
 public:
  virtual ~TCliReporter() = default;
  // Echoes typed, runs the evaluator's checks on it and gives its program; on a failure reports it
  // as evaluation does (the failure lines and the caret) and gives nothing.
  virtual std::optional<TCompiledExpression> CompileExpression(std::string_view typed) = 0;
  // Writes one line of UTF-8 to standard output.
  virtual void Line(std::string_view text) = 0;
  // Reports a failure that is no character's fault, as the failure lines without a caret.
  virtual void Failure(const std::string& message) = 0;
};

// Whether the options ask for one of the analyses rather than an evaluation.
bool IsAnalysis(const TCliOptions& options);

// Runs the analysis the options ask for and gives the exit status.
int RunAnalysis(const TCliOptions& options, const TCliStreams& streams, TCliReporter& reporter);
