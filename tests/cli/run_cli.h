// Runs the built tarnivel-cli as a child process: with piped standard input, or on a
// pseudo-terminal that a test talks to; or runs its code in the test's own process.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// The log lines that every run prints.
inline const std::string kFailed = "Evaluation failed with message: ";
inline const std::string kSucceeded = "Evaluation Succeeded.";
// The echo line of one expression.
std::string Echo(const std::string& expression);
// Lines joined, each ending in a line feed.
std::string Lines(std::initializer_list<std::string> lines);

struct TRun {
  std::string Out;
  std::string Err;
  int Status = -1;  // the exit status, or -1 when the program did not exit normally
};

// Runs the program with args, feeding input through a pipe (closed after it, so the program sees
// the end of its input). stdoutPath, when given, replaces the captured standard output.
TRun RunCli(const std::vector<std::string>& args, const std::string& input = "",
            const std::string& stdoutPath = "");

// A row of a table of runs: the arguments and standard input, and what the run must print and
// return.
struct TCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};
// Runs row's arguments and input, and expects its outputs and status.
void Check(const TCase& row);

// A command line that the program refuses before reading anything: args and the message it gives.
struct TUsage {
  std::vector<std::string> args;
  std::string error;
};
// Runs row's arguments and expects the usage error: the message and the hint on standard error,
// nothing on standard output, exit status 64.
void CheckUsage(const TUsage& row);

// Standard streams for RunCliWith that RunCli does not set up.
struct TStdio {
  // Written into the pipe one after another, with a pause between two, so that the program finds
  // the pipe empty while it is still open.
  std::vector<std::string> Pieces;
  bool NonBlockingStdin = false;  // the program's end of the pipe is set non-blocking
  std::string StdinPath;          // when given, standard input is this file instead of the pipe
  bool CloseStdin = false;
  std::string StdoutPath;  // when given, replaces the captured standard output
  bool CloseStdout = false;
};
TRun RunCliWith(const std::vector<std::string>& args, const TStdio& stdio);

// RunCommandLine, the program's whole work, in this process, with input on standard input (a
// file, not a terminal) and both output streams captured.
TRun RunInProcess(const std::vector<std::string>& args, const std::string& input = "");

// The program on a pseudo-terminal: standard input, output and error are all the terminal.
class TTerminalRun {
 public:
  explicit TTerminalRun(const std::vector<std::string>& args);
  ~TTerminalRun();
  TTerminalRun(const TTerminalRun&) = delete;
  TTerminalRun& operator=(const TTerminalRun&) = delete;

  // Reads until the terminal has shown text since the last call (or its start); false after a
  // timeout or when the program ended first.
  bool WaitFor(const std::string& text);
  // Types text, as a user at the keyboard would.
  void Type(const std::string& text);
  // Reads everything until the program has ended, and returns its exit status.
  int Finish();
  // All the terminal has shown, with the terminal's CR LF line ends turned into LF.
  std::string Screen() const;

 private:
  enum class TRead { DATA, TIMEOUT, ENDED };
  TRead ReadSome(int timeoutMs);

  int fMaster = -1;
  int fPid = -1;
  std::string fScreen;
  std::size_t fSeen = 0;  // how much of fScreen earlier WaitFor calls have consumed
};
