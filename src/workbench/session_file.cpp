/*
 * Turns a list of expressions into the bytes of a session file and back. Reading walks the bytes
 * line by line, checks each line as it goes and keeps its failure beside its text, so a faulty
 * line does not stop the rest.
 */
#include "session_file.h"

#include <chrono>

#include "ansi_text.h"
#include "live_check.h"

QByteArray SessionBytes(const QStringList& expressions) {
  QByteArray bytes;
  for (const QString& expression : expressions) bytes += expression.toUtf8() + '\n';
  return bytes;
}

std::optional<std::vector<TSessionLine>> ReadSession(const QByteArray& bytes,
                                                     const TAnalysisControl& control) {
  std::vector<TSessionLine> lines;
  qsizetype start = 0;
  int number = 0;
  if (control.OnProgress) control.OnProgress("Checking every line", 0.0);
  auto reported = std::chrono::steady_clock::now();
  while (start < bytes.size()) {
    if (control.Cancelled()) return std::nullopt;
    // Reports come at least 50 ms apart, so that a file of many short lines does not spend its
    // time on progress.
    if (control.OnProgress && std::chrono::steady_clock::now() - reported > std::chrono::milliseconds(50)) {
      reported = std::chrono::steady_clock::now();
      control.OnProgress("Checking every line",
                         static_cast<double>(start) / static_cast<double>(bytes.size()));
    }
    qsizetype end = bytes.indexOf('\n', start);
    // The last line may lack its line feed: "a\nb" gives two lines, while "a\n" gives one, since
    // start is then already at the end.
    if (end < 0) end = bytes.size();
    QByteArray line = bytes.mid(start, end - start);
    if (line.endsWith('\r')) line.chop(1);
    TSessionLine read;
    read.Number = ++number;
    read.Expression = QString::fromUtf8(line);
    const std::shared_ptr<const TCheckOutcome> outcome = CheckExpression(read.Expression);
    if (!outcome->Compiled) read.Failure = DecodeWindows1252(outcome->Message);
    lines.push_back(std::move(read));
    start = end + 1;
  }
  return lines;
}
