// Reading tarnivel-cli's input with a bound: a line byte by byte from the stream's buffer, so that
// reading stops where the bound is passed; a file in chunks, after a look at its size.
#include "input.h"

#include <poll.h>      // poll (POSIX)
#include <stdio.h>     // flockfile, getc_unlocked (POSIX)
#include <sys/stat.h>  // fstat (POSIX)
#include <unistd.h>    // lseek (POSIX)

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "shown_text.h"

namespace {

// Holds a stream's lock while it is read byte by byte.
class TStreamLock {
 public:
  explicit TStreamLock(std::FILE* stream) : fStream(stream) { flockfile(stream); }
  ~TStreamLock() { funlockfile(fStream); }
  TStreamLock(const TStreamLock&) = delete;
  TStreamLock& operator=(const TStreamLock&) = delete;

 private:
  std::FILE* fStream;
};

// Waits until in, non-blocking and empty, has more to read or has ended; error is the read's,
// raised when in cannot be waited for.
void WaitForInput(std::FILE* in, int error) {
  pollfd input{fileno(in), POLLIN, 0};
  if (input.fd < 0) throw EReadError(error);
  while (poll(&input, 1, -1) < 0) {
    if (errno != EINTR) throw EReadError(errno);
  }
}

// After a read of in stopped short of the end (errno is the read's): clears the error and returns
// once there is more to read when the read was interrupted or found a non-blocking input empty;
// else raises the error.
void ResumeAfterShortRead(std::FILE* in) {
  const int error = errno;
  // The stream's buffer is allocated at the first read.
  if (error == ENOMEM) throw std::bad_alloc();
  if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK) throw EReadError(error);
  std::clearerr(in);
  if (error != EINTR) WaitForInput(in, error);
}

TReadStatus TooLong(std::string& text) {
  std::string().swap(text);
  return TReadStatus::TOO_LONG;
}

// The file at path, or in for "-", with its byte order mark and its line end dropped.
TFilesStatus ReadExpressionFile(const std::string& path, std::FILE* in, std::string& text,
                                std::string& error) {
  TReadStatus status;
  if (path == "-") {
    status = ReadAll(in, text, kLongestExpression);
  } else {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file == nullptr) {
      error = "cannot read '" + Shown(path) + "': " + std::strerror(errno);
      return TFilesStatus::UNREADABLE;
    }
    try {
      status = ReadAll(file.get(), text, kLongestExpression);
    } catch (const EReadError& readError) {
      error = "cannot read '" + Shown(path) + "': " + readError.what();
      return TFilesStatus::UNREADABLE;
    }
  }
  if (status == TReadStatus::TOO_LONG) return TFilesStatus::TOO_LONG;
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  if (text.ends_with('\n')) {
    text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
  }
  return TFilesStatus::READ;
}

}  // namespace

EReadError::EReadError(int error) : std::runtime_error(std::strerror(error)) {}

std::string ExpressionTooLong() {
  return "Expression longer than " + std::to_string(kLongestExpression) + " bytes";
}

TReadStatus ReadLine(std::FILE* in, std::string& line, std::size_t limit) {
  line.clear();
  // fgets finds the line end in the stream's buffer at memchr's speed, where a loop over each byte
  // took many seconds for a line of gigabytes. A line may hold NUL bytes: the piece is first filled
  // with LF, so that the NUL that fgets writes after what it read is the last byte that is not LF.
  // The line may hold one byte past limit, the CR of a CR LF or else too much, and then its LF: no
  // piece asks for more, so that the rest of a line too long stays unread.
  char piece[65536];
  std::size_t size = 256;  // grows with the line, so that a short line fills little
  bool readAny = false;
  for (;;) {
    const std::size_t wanted = std::min(size, limit + 2 - line.size());  // bytes, the LF included
    std::memset(piece, '\n', wanted + 1);
    errno = 0;
    if (std::fgets(piece, static_cast<int>(wanted + 1), in) == nullptr) {
      if (std::feof(in)) break;
      ResumeAfterShortRead(in);
      continue;
    }
    std::size_t got = wanted;
    while (piece[got] == '\n') --got;
    readAny = true;
    const bool endsInLf = got > 0 && piece[got - 1] == '\n';
    line.append(piece, endsInLf ? got - 1 : got);
    if (endsInLf) {
      if (line.size() > limit && line.back() != '\r') {
        // The line end of a line too long is left to be read.
        ungetc('\n', in);
        return TooLong(line);
      }
      if (line.ends_with('\r')) line.pop_back();
      return TReadStatus::READ;
    }
    if (line.size() > limit + 1) {
      // The byte that tells is left to be read.
      ungetc(static_cast<unsigned char>(line.back()), in);
      return TooLong(line);
    }
    if (std::feof(in)) break;
    if (std::ferror(in)) ResumeAfterShortRead(in);
    size = std::min(size * 16, sizeof piece - 1);
  }
  if (!readAny) return TReadStatus::ENDED;
  return line.size() > limit ? TooLong(line) : TReadStatus::READ;
}

void SkipLine(std::FILE* in) {
  const TStreamLock lock(in);
  for (;;) {
    errno = 0;
    const int c = getc_unlocked(in);
    if (c == '\n') return;
    if (c == EOF) {
      if (std::feof(in)) return;
      ResumeAfterShortRead(in);
    }
  }
}

TReadStatus ReadAll(std::FILE* in, std::string& text, std::size_t limit) {
  text.clear();
  // A regular file says its size: one too long is not read at all.
  struct stat status;
  const int fd = fileno(in);
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && status.st_size - at > static_cast<off_t>(limit)) return TReadStatus::TOO_LONG;
  }
  char chunk[65536];
  for (;;) {
    // Never more than one byte past limit, which tells that text is too long.
    const std::size_t wanted = std::min(sizeof chunk, limit + 1 - text.size());
    errno = 0;
    const std::size_t got = std::fread(chunk, 1, wanted, in);
    text.append(chunk, got);
    if (text.size() > limit) return TooLong(text);
    if (got < wanted) {
      if (std::feof(in)) return TReadStatus::READ;
      ResumeAfterShortRead(in);
    }
  }
}

TFilesStatus ReadExpressionFiles(TCliOptions& options, std::FILE* in, std::string& error) {
  std::string text;
  if (options.File) {
    const TFilesStatus status = ReadExpressionFile(*options.File, in, text, error);
    if (status != TFilesStatus::READ) return status;
    options.Expression = std::move(text);
  }
  text.clear();
  if (options.OtherFile) {
    const TFilesStatus status = ReadExpressionFile(*options.OtherFile, in, text, error);
    if (status != TFilesStatus::READ) return status;
    options.Other = std::move(text);
  }
  return TFilesStatus::READ;
}
