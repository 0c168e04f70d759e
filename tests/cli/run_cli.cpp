/*
 * Runs the command-line program and returns what it printed with its exit status. A piped run
 * sends the child's output to temporary files and reads them once the child has been waited for. A
 * terminal run collects everything from the master side in one growing text, which WaitFor
 * searches and Finish completes. The in-process run captures memory streams instead, and the two
 * check functions compare piped runs with expected results.
 */
#include "run_cli.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tool.h"

namespace {

// The pointers borrow the characters of args, so args must stay alive and unchanged until execv.
// Two arguments give four entries: program path, both arguments and the closing null that execv
// needs.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  static std::string program = TARNIVEL_CLI_PATH;
  std::vector<char*> argv{program.data()};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// mkstemp fills in the X characters in place and creates the file, which the caller has to remove.
std::string TempPath(const char* what) {
  std::string path = std::string(P_tmpdir) + "/tarnivel-cli-test-" + what + "-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  return path;
}

int StatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

}  // namespace

TRun RunCli(const std::vector<std::string>& args, const std::string& input, const std::string& stdoutPath) {
  TStdio stdio;
  stdio.Pieces = {input};
  stdio.StdoutPath = stdoutPath;
  return RunCliWith(args, stdio);
}

TRun RunCliWith(const std::vector<std::string>& args, const TStdio& stdio) {
  // A child that exits without reading must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");

  const std::string outPath = stdio.StdoutPath.empty() ? TempPath("out") : stdio.StdoutPath;
  const std::string errPath = TempPath("err");
  // Built before the fork, so the child allocates no memory before execv.
  std::vector<char*> argv = Argv(args);
  const pid_t pid = fork();
  if (pid == 0) {
    // Without O_CREAT the file must already exist: TempPath has created it, and a given StdoutPath
    // must name an existing one.
    const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    const int in = stdio.StdinPath.empty() ? pipeFds[0] : open(stdio.StdinPath.c_str(), O_RDONLY);
    dup2(in, 0);
    if (in != pipeFds[0]) close(in);
    // The flag belongs to the read end only, so the test's own writes still block when the pipe is
    // full.
    if (stdio.NonBlockingStdin) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    close(pipeFds[0]);
    close(pipeFds[1]);  // else the program never sees the end of its input
    dup2(out, 1);
    dup2(err, 2);
    if (stdio.CloseStdin) close(0);
    if (stdio.CloseStdout) close(1);
    execv(argv[0], argv.data());
    // Reached only if execv fails; the test then sees status 127. _exit skips the exit handlers
    // and stdio buffers inherited from the test.
    _exit(127);
  }
  // While the test held a read end itself, writing to a child that had gone would block on a full
  // pipe instead of failing.
  close(pipeFds[0]);
  // The program writes to files, so it never waits for the test: the input may exceed what the
  // pipe holds. A program that stops reading ends the writing (EPIPE).
  for (std::size_t piece = 0; piece < stdio.Pieces.size(); ++piece) {
    if (piece > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string& input = stdio.Pieces[piece];
    for (std::size_t written = 0; written < input.size();) {
      const ssize_t n = write(pipeFds[1], input.data() + written, input.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }
  // Must precede waitpid: a program reading to the end of its input would otherwise never exit.
  close(pipeFds[1]);
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  TRun run;
  run.Status = StatusOf(waitStatus);
  if (stdio.StdoutPath.empty()) {
    run.Out = Slurp(outPath);
    std::remove(outPath.c_str());
  }
  run.Err = Slurp(errPath);
  std::remove(errPath.c_str());
  return run;
}

TRun RunInProcess(const std::vector<std::string>& args, const std::string& input) {
  TCliStreams streams;
  streams.In = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), streams.In);
  std::rewind(streams.In);
  char* out = nullptr;
  char* err = nullptr;
  std::size_t outSize = 0, errSize = 0;
  streams.Out = open_memstream(&out, &outSize);
  streams.Err = open_memstream(&err, &errSize);
  TRun run;
  run.Status = RunCommandLine(args, streams);
  // Closing the memory streams brings out, err and their sizes up to date, so it comes before the
  // copies; the buffers are then the caller's to free.
  std::fclose(streams.Out);
  std::fclose(streams.Err);
  std::fclose(streams.In);
  run.Out.assign(out, outSize);
  run.Err.assign(err, errSize);
  std::free(out);
  std::free(err);
  return run;
}

TTerminalRun::TTerminalRun(const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(args);
  fPid = forkpty(&fMaster, nullptr, nullptr, nullptr);
  if (fPid < 0) throw std::runtime_error("forkpty failed");
  if (fPid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
}

TTerminalRun::~TTerminalRun() {
  if (fPid > 0) {
    kill(fPid, SIGKILL);
    waitpid(fPid, nullptr, 0);
  }
  if (fMaster >= 0) close(fMaster);
}

TTerminalRun::TRead TTerminalRun::ReadSome(int timeoutMs) {
  pollfd fd{fMaster, POLLIN, 0};
  // poll reports a hang-up even though only POLLIN is requested, so a closed terminal reaches the
  // read below.
  if (poll(&fd, 1, timeoutMs) <= 0) return TRead::TIMEOUT;
  char buffer[4096];
  const ssize_t got = read(fMaster, buffer, sizeof buffer);
  // Linux reports EIO on the master once the program has ended and closed the terminal.
  if (got <= 0) return TRead::ENDED;
  fScreen.append(buffer, static_cast<std::size_t>(got));
  return TRead::DATA;
}

// Searching resumes at fSeen, so waiting twice for one prompt needs two appearances. A 5-character
// match at 10 moves fSeen to 15. The ten seconds apply to each read, and text is matched with its
// CRs still in place.
bool TTerminalRun::WaitFor(const std::string& text) {
  for (;;) {
    const std::size_t found = fScreen.find(text, fSeen);
    if (found != std::string::npos) {
      fSeen = found + text.size();
      return true;
    }
    if (ReadSome(10000) != TRead::DATA) return false;
  }
}

void TTerminalRun::Type(const std::string& text) {
  if (write(fMaster, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("write to the terminal failed");
}

int TTerminalRun::Finish() {
  TRead read;
  while ((read = ReadSome(10000)) == TRead::DATA) {
  }
  // A program that keeps the terminal open but silent is stuck: end it, and fail the status.
  if (read == TRead::TIMEOUT) kill(fPid, SIGKILL);
  int waitStatus = 0;
  waitpid(fPid, &waitStatus, 0);
  // The child is reaped, so the destructor must not signal an id the system may reuse.
  fPid = -1;
  return StatusOf(waitStatus);
}

std::string TTerminalRun::Screen() const {
  std::string screen;
  for (const char c : fScreen)
    if (c != '\r') screen += c;
  return screen;
}

std::string Echo(const std::string& expression) { return "Evaluating :\"" + expression + "\""; }

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// EXPECT rather than ASSERT, so one failing row reports all its differences.
void Check(const TCase& row) {
  SCOPED_TRACE(row.name);
  const TRun run = RunCli(row.args, row.input);
  EXPECT_EQ(run.Out, row.out);
  EXPECT_EQ(run.Err, row.err);
  EXPECT_EQ(run.Status, row.status);
}

void CheckUsage(const TUsage& row) {
  SCOPED_TRACE(row.error);
  const TRun run = RunCli(row.args, "true\n");
  EXPECT_EQ(run.Err,
            Lines({"tarnivel-cli: " + row.error, "Try 'tarnivel-cli --help' for more information."}));
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Status, 64);
}
