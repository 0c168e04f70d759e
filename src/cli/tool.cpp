// tarnivel-cli: one expression, a batch of them, or a truth table, reported as the window reports.
#include "tool.h"

#include <malloc.h>  // malloc_trim (glibc)

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "analysis_modes.h"
#include "booleval.h"
#include "booleval_steps.h"
#include "failure_marks.h"
#include "input.h"
#include "options.h"
#include "shown_text.h"
#include "tarnivel_version.h"
#include "windows1252.h"

namespace {

constexpr std::string_view kProgram = "tarnivel-cli";

// One expression as typed: the text to show (valid UTF-8) and the evaluator's text, with one byte
// per character of it.
struct TInput {
  std::string Display;
  std::string Bytes;

  explicit TInput(std::string_view typed) : Display(SanitiseUtf8(typed)), Bytes(Utf8ToWindows1252(typed)) {}
};

// A line longer than this is exceptional: the memory it took is given back once it is done.
constexpr std::size_t kLongLine = std::size_t{1} << 20;

// The message for output that could not be written, with the reason that error names.
void ReportOutputError(const TCliStreams& streams, int error) {
  std::fprintf(streams.Err, "%s: cannot write the output: %s\n", kProgram.data(), std::strerror(error));
}

class TCliTool : public TCliReporter {
 public:
  TCliTool(const TCliOptions& options, const TCliStreams& streams) : fOptions(options), fStreams(streams) {
    BindEvaluator();
  }
  TCliTool(const TCliTool&) = delete;
  TCliTool& operator=(const TCliTool&) = delete;

  int Run() {
    int status;
    if (!fOptions.Expression) {
      status = RunBatch();
    } else if (IsAnalysis(fOptions)) {
      status = RunAnalysis(fOptions, fStreams, *this);
    } else {
      const std::optional<bool> result = EvaluateOne(*fOptions.Expression, 0);
      status = !result ? kExitFailed : *result ? kExitTrue : kExitFalse;
    }
    return Finish(status);
  }

  // Refuses the expression that --file or --equiv-file holds, as too long to evaluate.
  int RefuseTooLong() {
    Failure(ExpressionTooLong());
    return Finish(kExitFailed);
  }

  // The exit status of a run that ended with status, once the output is written.
  int Finish(int status) {
    if (std::fflush(fStreams.Out) != 0 || std::ferror(fStreams.Out)) {
      ReportOutputError(fStreams, errno);
      return kExitOutput;
    }
    return status;
  }

  void Line(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), fStreams.Out);
    std::fputc('\n', fStreams.Out);
  }

  std::optional<TCompiledExpression> CompileExpression(std::string_view typed) override {
    const TInput input(typed);
    Echo(input);
    if (!DumpTokensIfAsked(input, 0)) return std::nullopt;
    std::optional<TCompiledExpression> compiled = fEvaluator.Compile(input.Bytes);
    if (!compiled) ReportFailure(input, 0, fEvaluator.ErrorPos(), fEvaluator.ErrorMessage());
    return compiled;
  }

  void Failure(const std::string& message) override {
    if (!fOptions.Quiet) Line("Evaluation failed with message: ");
    Line(message);
  }

 private:
  void BindEvaluator() {
    fEvaluator.OnLog = [this](const std::string& line) {
      if (!fOptions.Quiet) Line(Windows1252ToUtf8(line));
    };
    fEvaluator.OnGetValue = [this](const std::string& name, bool& abort, bool& value) {
      GetValue(name, abort, value);
    };
  }

  // Reads one line of the input (input.h), less one UTF-8 byte-order mark at the start of the input.
  TReadStatus NextLine(std::string& line, std::size_t limit) {
    const TReadStatus status = ReadLine(fStreams.In, line, limit);
    if (status == TReadStatus::READ && fAtStart && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    fAtStart = false;
    return status;
  }

  // Gives back what an exceptionally long line took: the line, and whatever the evaluator kept of
  // it (a new evaluator takes the place of the old).
  void ReleaseMemory(std::string& line) {
    std::string().swap(line);
    std::string().swap(fUnsetName);
    static_assert(std::is_nothrow_default_constructible_v<TSteppedEvaluator>);
    std::destroy_at(&fEvaluator);
    std::construct_at(&fEvaluator);
    BindEvaluator();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  }

  // OnGetValue: the --set value; else, in batch mode, a failure naming the variable; else the
  // answer from the input: TRUE or FALSE (any letter case), or an empty answer, which means FALSE.
  // A terminal asks again until it gets one; from a pipe or a file any other answer fails the
  // evaluation, and so does one longer than kLongestAnswer. The end of the input cancels.
  void GetValue(const std::string& name, bool& abort, bool& value) {
    if (const auto set = fOptions.Values.find(name); set != fOptions.Values.end()) {
      value = set->second;
      return;
    }
    if (!fOptions.Expression) {
      fUnsetName = name;
      abort = true;
      return;
    }
    std::fflush(fStreams.Out);
    const std::string prompt =
        "Set a value (TRUE/FALSE) for variable \"" + Windows1252ToUtf8(name) + "\" [FALSE]: ";
    std::string answer;
    for (;;) {
      if (fStreams.InIsTerminal) {
        std::fputs(prompt.c_str(), fStreams.Err);
        std::fflush(fStreams.Err);
      }
      const TReadStatus read = NextLine(answer, kLongestAnswer);
      if (read == TReadStatus::ENDED) {
        if (fStreams.InIsTerminal) std::fputc('\n', fStreams.Err);
        abort = true;
        return;
      }
      const std::string word = UpperCase(answer);
      if (read == TReadStatus::READ && (word == "TRUE" || word == "FALSE" || word.empty())) {
        value = word == "TRUE";
        return;
      }
      // Reading on would give this variable the answer meant for the next.
      if (!fStreams.InIsTerminal) {
        const std::string variable = "for variable \"" + Windows1252ToUtf8(name) + "\"";
        fAnswerFailure =
            read == TReadStatus::TOO_LONG
                ? "Invalid answer longer than " + std::to_string(kLongestAnswer) + " bytes " + variable
                : "Invalid answer \"" + Shown(answer) + "\" " + variable;
        abort = true;
        return;
      }
      // The question is asked again once the rest of a line too long to hold is read.
      if (read == TReadStatus::TOO_LONG) SkipLine(fStreams.In);
    }
  }

  // Dumps the tokens of input when asked, after the checks and before any value is asked; false,
  // having reported the failure, when a check failed.
  bool DumpTokensIfAsked(const TInput& input, int lineNumber) {
    if (!fOptions.Tokens || !fEvaluator.DumpTokens(input.Bytes)) return true;
    ReportFailure(input, lineNumber, fEvaluator.ErrorPos(), fEvaluator.ErrorMessage());
    return false;
  }

  void Echo(const TInput& input) {
    if (!fOptions.Quiet) Line("Evaluating :\"" + Shown(input.Display) + "\"");
  }

  // The window's failure lines on the output, and the expression with its caret on the error stream.
  // An invalid answer, which ends the binding as a cancel does, is reported as what it was.
  void ReportFailure(const TInput& input, int lineNumber, std::int32_t position, const std::string& message) {
    std::string text = Windows1252ToUtf8(message);
    if (fAnswerFailure) {
      text = std::move(*fAnswerFailure);
      fAnswerFailure.reset();
    }
    if (fOptions.Quiet) {
      Line(text);
      return;
    }
    Line("Evaluation failed with message: ");
    Line(text);
    ShowCaret(input, lineNumber, position);
  }

  // The expression, and below it a caret under each character that the failure marks.
  void ShowCaret(const TInput& input, int lineNumber, std::int32_t position) {
    const TCaretLines lines = CaretLines(input.Display, MarkFailure(input.Bytes, position));
    const std::string prefix = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " : "";
    std::fflush(fStreams.Out);
    std::fprintf(fStreams.Err, "%s%s\n%s%s\n", prefix.c_str(), lines.Text.c_str(),
                 std::string(prefix.size(), ' ').c_str(), lines.Carets.c_str());
    std::fflush(fStreams.Err);
  }

  // Evaluates one expression, reporting as the window does; the result, or none on a failure.
  std::optional<bool> EvaluateOne(std::string_view typed, int lineNumber) {
    const TInput input(typed);
    Echo(input);
    if (!DumpTokensIfAsked(input, lineNumber)) return std::nullopt;
    fUnsetName.clear();
    bool result = false;
    bool failed = false;
    if (fOptions.Steps) {
      // The steps, then the outcome lines as an evaluation writes them; too many steps to read are
      // refused as a failure that is no character's fault.
      const TEvaluationTrace trace = fEvaluator.Trace(input.Bytes);
      if (trace.Status == TTraceStatus::TOO_LONG) {
        Failure(trace.Note);
        return std::nullopt;
      }
      for (const std::string& line : TraceLines(trace)) Line(Windows1252ToUtf8(line));
      failed = trace.Status == TTraceStatus::FAILED;
      result = trace.Result;
    } else {
      failed = fEvaluator.Evaluate(input.Bytes, result);
    }
    if (failed) {
      std::string message = fEvaluator.ErrorMessage();
      if (!fUnsetName.empty()) {
        message =
            "No value set for variable \"" + fUnsetName + "\" at " + std::to_string(fEvaluator.ErrorPos());
      }
      ReportFailure(input, lineNumber, fEvaluator.ErrorPos(), message);
      return std::nullopt;
    }
    if (!fOptions.Quiet) Line("Evaluation Succeeded.");
    Line(fOptions.Quiet ? BoolToStr(result) : "Return value: " + BoolToStr(result));
    return result;
  }

  int RunBatch() {
    std::uint64_t trueCount = 0, falseCount = 0, failedCount = 0;
    std::string line;
    int lineNumber = 0;
    for (;;) {
      const TReadStatus read = NextLine(line, kLongestExpression);
      if (read == TReadStatus::ENDED) break;
      if (read == TReadStatus::TOO_LONG) {
        // Its end may never come: the batch ends with it.
        Failure(ExpressionTooLong());
        ++failedCount;
        break;
      }
      const std::optional<bool> result = EvaluateOne(line, ++lineNumber);
      ++(!result ? failedCount : *result ? trueCount : falseCount);
      if (std::ferror(fStreams.Out)) break;
      if (line.size() > kLongLine) ReleaseMemory(line);
    }
    if (!fOptions.Quiet) {
      const std::uint64_t total = trueCount + falseCount + failedCount;
      Line("Evaluated " + std::to_string(total) + (total == 1 ? " expression: " : " expressions: ") +
           std::to_string(trueCount) + " True, " + std::to_string(falseCount) + " False, " +
           std::to_string(failedCount) + " failed");
    }
    return failedCount > 0 ? kExitFailed : kExitTrue;
  }

  const TCliOptions& fOptions;
  const TCliStreams& fStreams;
  TSteppedEvaluator fEvaluator;
  std::string fUnsetName;                     // the variable that batch mode found without a value
  std::optional<std::string> fAnswerFailure;  // the message for an invalid answer from a pipe or file
  bool fAtStart = true;                       // nothing read from the input yet
};

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const TCliStreams& streams) {
  try {
    TCliOptions options;
    std::string error;
    if (!ParseArguments(args, options, error)) {
      std::fprintf(streams.Err, "%s: %s\nTry '%s --help' for more information.\n", kProgram.data(),
                   error.c_str(), kProgram.data());
      return kExitUsage;
    }
    if (options.Help || options.Version) {
      const std::string text =
          options.Help ? HelpText() : std::string(kProgram) + " " + TARNIVEL_VERSION + "\n";
      std::fputs(text.c_str(), streams.Out);
      if (std::fflush(streams.Out) != 0 || std::ferror(streams.Out)) {
        ReportOutputError(streams, errno);
        return kExitOutput;
      }
      return 0;
    }
    const TFilesStatus files = ReadExpressionFiles(options, streams.In, error);
    if (files == TFilesStatus::UNREADABLE) {
      std::fprintf(streams.Err, "%s: %s\n", kProgram.data(), error.c_str());
      return kExitNoInput;
    }
    TCliTool tool(options, streams);
    return files == TFilesStatus::TOO_LONG ? tool.RefuseTooLong() : tool.Run();
  } catch (const EReadError& error) {
    std::fflush(streams.Out);
    std::fprintf(streams.Err, "%s: cannot read standard input: %s\n", kProgram.data(), error.what());
    return kExitInput;
  } catch (const std::bad_alloc&) {
    std::fflush(streams.Out);
    std::fprintf(streams.Err, "%s: out of memory\n", kProgram.data());
    return kExitInternal;
  } catch (const std::exception& exception) {
    std::fflush(streams.Out);
    std::fprintf(streams.Err, "%s: internal error: %s\n", kProgram.data(), exception.what());
    return kExitInternal;
  }
}
