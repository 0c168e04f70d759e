// The log of the main window: the lines of the latest command under its echo line.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

// Writes the log of a command into memo (the form's Memo1), which it does not own: the echo line
// of the expression, then the command's lines. Long lines wrap at word boundaries, or anywhere once
// the log holds a run too long to wrap at words quickly.
class TCommandLog {
 public:
  // Writes into memo, which must outlive this log.
  explicit TCommandLog(QPlainTextEdit* memo);

  // Begins the log of a command on expression: clears the log (unless not clear), then writes the
  // echo line, words ("Evaluating :" for Parse) and expression in double quotes, and the lines of more.
  void Begin(const QString& expression, const QStringList& more = {}, bool clear = true,
             const QString& words = QStringLiteral("Evaluating :"));
  // Appends line as a line of its own, unchanged.
  void AddLine(const QString& line);
  // Writes the two failure lines for message: failed ("Evaluation failed with message: " for
  // Parse), then message.
  void AddFailureLines(const QString& message,
                       const QString& failed = QStringLiteral("Evaluation failed with message: "));
  // How many logs have been begun.
  int Runs() const { return fRuns; }

 private:
  QPlainTextEdit* fMemo;
  int fRuns = 0;
};
