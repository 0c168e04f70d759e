// The log of the main window: the lines of the latest command under its echo line.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

// Writes the log of a command into memo (the form's Memo1), which it does not own: the echo line
// of the expression, then the command's lines. Long lines wrap at word boundaries, or anywhere once
// the log holds a run too long to wrap at words quickly. While shortening is on (TShortLines), a
// line too long to lay out at once is shown cut, with a note of how much is left out; the log's
// whole text stays available (WholeText).
class TCommandLog {
 public:
  // Writes into memo, which must outlive this log.
  explicit TCommandLog(QPlainTextEdit* memo);

  // Begins the log of a command on expression: clears the log (unless not clear), then writes the
  // echo line, words ("Evaluating :" for Parse) and expression in double quotes, and the lines of more.
  void Begin(const QString& expression, const QStringList& more = {}, bool clear = true,
             const QString& words = QStringLiteral("Evaluating :"));
  // Appends line as a line of its own: unchanged, or cut to kLongestLineShown characters and a note
  // while shortening is on.
  void AddLine(const QString& line);
  // Appends lines, each as AddLine does, until they have shown kMostShownAtOnce characters; the
  // lines after that are kept whole for WholeText but not shown, and one line in their place says
  // how many they are. Laying out text of tens of megabytes would hold up the window for seconds.
  void AddLines(const QStringList& lines);
  // Writes the two failure lines for message: failed ("Evaluation failed with message: " for
  // Parse), then message.
  void AddFailureLines(const QString& message,
                       const QString& failed = QStringLiteral("Evaluation failed with message: "));
  // How many logs have been begun.
  int Runs() const { return fRuns; }
  // Whether the log shows a line cut short.
  bool Shortened() const { return fShortened; }
  // The log's text with every line whole, as it would read uncut.
  QString WholeText() const { return fLines.join(QLatin1Char('\n')); }

  // The most characters of a line shown while shortening is on, some hundred lines of the log: the
  // log lays a line out whole, which for a line of megabytes held up the window for seconds.
  static constexpr qsizetype kLongestLineShown = 10000;
  // The most characters AddLines shows, 25 lines cut short: some tens of milliseconds of layout.
  static constexpr qsizetype kMostShownAtOnce = 250000;

  // Shortening is on for its lifetime.
  class TShortLines {
   public:
    explicit TShortLines(TCommandLog& log) : fLog(log) { fLog.fShortening = true; }
    ~TShortLines() { fLog.fShortening = false; }
    TShortLines(const TShortLines&) = delete;
    TShortLines& operator=(const TShortLines&) = delete;

   private:
    TCommandLog& fLog;
  };

 private:
  QPlainTextEdit* fMemo;
  int fRuns = 0;
  QStringList fLines;  // the lines of the log, whole
  bool fShortening = false;
  bool fShortened = false;
};
