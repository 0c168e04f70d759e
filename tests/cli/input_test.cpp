// How tarnivel-cli reads its input: --file and --equiv-file from standard input that is
// non-blocking or cannot be read, the line end that is dropped, and the bounds on what it holds of
// an expression (the evaluator's largest position) and of an answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "input.h"
#include "run_cli.h"

namespace {

const std::string kTooLong = "Expression longer than 2147483647 bytes";

// A file holding text, or of a size with nothing written (sparse: it takes no disk), removed at
// the end of the test.
class TInputFile {
 public:
  explicit TInputFile(const std::string& text) : TInputFile() {
    std::ofstream(fPath, std::ios::binary) << text;
  }
  explicit TInputFile(off_t size) : TInputFile() {
    if (truncate(fPath.c_str(), size) != 0) throw std::runtime_error("truncate failed");
  }
  ~TInputFile() { std::remove(fPath.c_str()); }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  const std::string& Path() const { return fPath; }

 private:
  TInputFile() {
    char name[] = "/tmp/tarnivel-cli-input-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    fPath = name;
  }
  std::string fPath;
};

struct TStdioCase {
  const char* name;
  std::vector<std::string> args;
  TStdio stdio;
  std::string out;
  std::string err;
  int status;
};

void Check(const TStdioCase& row) {
  SCOPED_TRACE(row.name);
  const TRun run = RunCliWith(row.args, row.stdio);
  EXPECT_EQ(run.Out, row.out);
  EXPECT_EQ(run.Err, row.err);
  EXPECT_EQ(run.Status, row.status);
}

TStdio NonBlocking(std::vector<std::string> pieces) {
  TStdio stdio;
  stdio.NonBlockingStdin = true;
  stdio.Pieces = std::move(pieces);
  return stdio;
}

TStdio FromFile(const std::string& path) {
  TStdio stdio;
  stdio.StdinPath = path;
  return stdio;
}

// text as a stream: a regular file, or the read end of a pipe that holds it and is closed.
std::FILE* Stream(const std::string& text, bool regular) {
  if (regular) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
  }
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("write failed");
  close(fds[1]);
  return fdopen(fds[0], "r");
}

// Lines of at most 4 bytes, read one after another; after a longer one the rest of it is skipped.
TEST(CliInputReader, ReadLineHoldsALineToItsBound) {
  struct TRow {
    const char* name;
    std::string input;
    std::vector<std::string> lines;  // "!" for a line too long
  };
  const TRow rows[] = {
      {"lines of the bound and less", "abcd\nxy\n\nz", {"abcd", "xy", "", "z"}},
      {"CR LF is a line end", "abcd\r\nab\r\r\n", {"abcd", "ab\r"}},
      {"a CR alone is not", "ab\r\na\rb\r\nabcd\r", {"ab", "a\rb", "!"}},
      {"one byte over", "abcde\nxy", {"!", "xy"}},
      {"far over, then a line", "abcdefghij\r\nxy\n", {"!", "xy"}},
      {"over at the end of the input", "abcde", {"!"}},
      {"NUL bytes count", std::string("a\0\0\0\0\na\0b\n", 10), {"!", std::string("a\0b", 3)}},
      {"nothing", "", {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::FILE* in = Stream(row.input, false);
    std::vector<std::string> lines;
    std::string line;
    for (TReadStatus status; (status = ReadLine(in, line, 4)) != TReadStatus::ENDED;) {
      if (status == TReadStatus::TOO_LONG) SkipLine(in);
      lines.push_back(status == TReadStatus::TOO_LONG ? "!" : line);
    }
    EXPECT_EQ(lines, row.lines);
    std::fclose(in);
  }
}

// A line longer than the pieces it is read in, NUL bytes and a CR alone in it: whole, and the next
// line after it; the same line over a bound between the pieces: too long, and the next line after.
TEST(CliInputReader, ReadLineJoinsLongLines) {
  std::string longLine(300000, 'x');
  for (std::size_t i = 0; i < longLine.size(); i += 4093) longLine[i] = i % 2 ? '\0' : '\r';
  for (const std::size_t limit : {std::size_t{1000000}, std::size_t{299999}}) {
    SCOPED_TRACE(limit);
    std::FILE* in = Stream(longLine + "\r\nnext\n", true);
    std::string line;
    const TReadStatus status = ReadLine(in, line, limit);
    if (limit >= longLine.size()) {
      EXPECT_EQ(status, TReadStatus::READ);
      EXPECT_EQ(line, longLine);
    } else {
      EXPECT_EQ(status, TReadStatus::TOO_LONG);
      SkipLine(in);
    }
    EXPECT_EQ(ReadLine(in, line, limit), TReadStatus::READ);
    EXPECT_EQ(line, "next");
    std::fclose(in);
  }
}

// A text of at most 4 bytes, from a stream read to its end or to one byte past the bound, or from
// a regular file that is not read when its size is over the bound.
TEST(CliInputReader, ReadAllHoldsATextToItsBound) {
  for (const bool regular : {false, true}) {
    SCOPED_TRACE(regular ? "a regular file" : "a pipe");
    for (const std::string& text : {std::string(), std::string("a\nb\r"), std::string("abcd")}) {
      std::FILE* in = Stream(text, regular);
      std::string read = "left over";
      EXPECT_EQ(ReadAll(in, read, 4), TReadStatus::READ);
      EXPECT_EQ(read, text);
      std::fclose(in);
    }
    std::FILE* in = Stream("abcdefgh", regular);
    std::string read;
    EXPECT_EQ(ReadAll(in, read, 4), TReadStatus::TOO_LONG);
    EXPECT_EQ(read, "");
    EXPECT_EQ(std::fgetc(in), regular ? 'a' : 'f');
    std::fclose(in);
  }
}

// A non-blocking pipe that is empty for a while has not ended, for --file and --equiv-file as for
// batch mode and answers; standard input that cannot be read is reported as those report it.
TEST(CliInput, FilesFromStandardInput) {
  TStdio closed;
  closed.CloseStdin = true;
  const std::string directoryError = Lines({"tarnivel-cli: cannot read standard input: Is a directory"});
  const TStdioCase cases[] = {
      {"--file, waited for", {"-q", "-f", "-"}, NonBlocking({"", "tr", "ue\n"}), Lines({"True"}), "", 0},
      {"--equiv-file, waited for",
       {"-q", "a", "--equiv-file", "-"},
       NonBlocking({"", "a\n"}),
       Lines({"Equivalent"}),
       "",
       0},
      {"--file, from a directory", {"-f", "-"}, FromFile("/"), "", directoryError, 74},
      {"--equiv-file, from a directory", {"a", "--equiv-file", "-"}, FromFile("/"), "", directoryError, 74},
      {"--file, from a closed standard input",
       {"--classify", "-f", "-"},
       closed,
       "",
       Lines({"tarnivel-cli: cannot read standard input: Bad file descriptor"}),
       74},
  };
  for (const TStdioCase& row : cases) Check(row);
}

// One line end, LF or CR LF, ends the text of a file, a line and an answer; a CR alone is part of
// the text, as it is anywhere else in a line.
TEST(CliInput, OnlyLfOrCrLfIsALineEnd) {
  const TInputFile loneCr("true\r");
  const TInputFile crLf("true\r\n");
  const std::string rejected =
      Lines({Echo("true\u240D"), kFailed, "Leading or trailing whitespace detected"});
  const TCase cases[] = {
      {"a file", {"-f", loneCr.Path()}, "", rejected, "true\u240D\n    ^\n", 2},
      {"a file ending in CR LF", {"-q", "-f", crLf.Path()}, "", Lines({"True"}), "", 0},
      {"standard input for --file", {"--classify", "-f", "-"}, "true\r", rejected, "true\u240D\n    ^\n", 2},
      {"the last line in batch mode",
       {},
       "true\r",
       rejected + Lines({"Evaluated 1 expression: 0 True, 0 False, 1 failed"}),
       "line 1: true\u240D\n            ^\n",
       2},
      {"an answer",
       {"-q", "a"},
       "true\r",
       Lines({"Invalid answer \"true\u240D\" for variable \"A\""}),
       "",
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// A regular file longer than the evaluator takes is refused from its size, before it is read (a
// sparse file: the test writes nothing to disk, and reading it would take seconds).
TEST(CliInput, AFileLongerThanTheLargestPositionIsRefusedUnread) {
  const TInputFile huge(off_t{1} << 31);
  const std::string refused = Lines({kFailed, kTooLong});
  const TStdioCase cases[] = {
      {"--file", {"-f", huge.Path()}, {}, refused, "", 2},
      {"--file, quiet", {"--classify", "-q", "--file", huge.Path()}, {}, Lines({kTooLong}), "", 2},
      {"--equiv-file", {"a", "--equiv-file", huge.Path()}, {}, refused, "", 2},
      {"--file from standard input", {"--simplify", "-f", "-"}, FromFile(huge.Path()), refused, "", 2},
  };
  for (const TStdioCase& row : cases) Check(row);
}

// An answer is TRUE, FALSE or empty: one longer than 4096 bytes is invalid without being read to
// its end, and said so without being shown.
TEST(CliInput, AnAnswerHasABound) {
  const std::string longest = "TRUE" + std::string(4092, ' ');
  const std::string tooLong = std::string(4097, 'x');
  const TCase cases[] = {
      {"4096 bytes, shown",
       {"-q", "a"},
       longest + "\r\n",
       Lines({"Invalid answer \"" + longest + "\" for variable \"A\""}),
       "",
       2},
      {"4097 bytes",
       {"-q", "a ^ b"},
       "false\n" + tooLong + "\ntrue\n",
       Lines({"Invalid answer longer than 4096 bytes for variable \"B\""}),
       "",
       2},
  };
  for (const TCase& row : cases) Check(row);
}

// An answer from a stream without end is refused at its bound.
TEST(CliInput, AnAnswerFromAnEndlessStream) {
  const TRun run = RunCliWith({"a & b"}, FromFile("/dev/zero"));
  EXPECT_EQ(run.Out,
            Lines({Echo("a & b"), kFailed, "Invalid answer longer than 4096 bytes for variable \"A\""}));
  EXPECT_EQ(run.Err, "a & b\n^\n");
  EXPECT_EQ(run.Status, 2);
}

// An expression from a stream without end is refused once it passes the bound: the program reads
// 2 GiB and holds as much, for seconds.
TEST(CliInputSlow, AnExpressionFromAnEndlessStream) {
  const TStdioCase cases[] = {
      {"batch mode",
       {},
       FromFile("/dev/zero"),
       Lines({kFailed, kTooLong, "Evaluated 1 expression: 0 True, 0 False, 1 failed"}),
       "",
       2},
      {"--file", {"--classify", "-q", "-f", "/dev/zero"}, {}, Lines({kTooLong}), "", 2},
  };
  for (const TStdioCase& row : cases) Check(row);
}

}  // namespace
