#include "command_log.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <algorithm>

namespace {

// The log wraps long lines at word boundaries, like any text box, but wraps a line anywhere once
// it holds a run longer than this with no place to break: Qt, wrapping at words, looks for the
// end of such a run again on every line it lays out, so the time grows with the square of the
// run (a million brackets took minutes).
constexpr qsizetype kLongestRunWrappedAtWords = 1000;

// The length of the longest stretch of text with no line break opportunity in it.
qsizetype LongestUnbreakableRun(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  qsizetype longest = 0;
  qsizetype previous = 0;
  for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
    longest = std::max(longest, at - previous);
    previous = at;
  }
  return longest;
}

}  // namespace

TCommandLog::TCommandLog(QPlainTextEdit* memo) : fMemo(memo) {}

void TCommandLog::Begin(const QString& expression, const QStringList& more, bool clear,
                        const QString& words) {
  ++fRuns;
  const QString echo = words + QLatin1Char('"') + expression + QLatin1Char('"');
  qsizetype longestRun = LongestUnbreakableRun(expression);
  for (const QString& line : more) longestRun = std::max(longestRun, LongestUnbreakableRun(line));
  if (clear) {
    fLines.clear();
    fShortened = false;
    fMemo->clear();
    fMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
  if (longestRun > kLongestRunWrappedAtWords) fMemo->setWordWrapMode(QTextOption::WrapAnywhere);
  AddLine(echo);
  for (const QString& line : more) AddLine(line);
}

void TCommandLog::AddLine(const QString& line) {
  fLines.append(line);
  if (!fShortening || line.size() <= kLongestLineShown) {
    fMemo->appendPlainText(line);
    return;
  }
  qsizetype shown = kLongestLineShown;
  if (line[shown - 1].isHighSurrogate()) --shown;  // a character is shown whole or not at all
  fShortened = true;
  fMemo->appendPlainText(
      line.left(shown) + QStringLiteral("\u2026 (") +
      QLocale(QLocale::English).toString(line.size() - shown) +
      QStringLiteral(" more characters: Copy Whole Log in the expression's menu copies them)"));
}

void TCommandLog::AddLines(const QStringList& lines) {
  qsizetype shown = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (shown >= kMostShownAtOnce) {
      const qsizetype left = lines.size() - i;
      fLines.append(lines.mid(i));
      fShortened = true;
      fMemo->appendPlainText(QStringLiteral("\u2026 (") + QLocale(QLocale::English).toString(left) +
                             QLatin1String(left == 1 ? " more line" : " more lines") +
                             QStringLiteral(": Copy Whole Log in the expression's menu copies them)"));
      return;
    }
    AddLine(lines[i]);
    shown += fShortening ? std::min(lines[i].size(), kLongestLineShown) : lines[i].size();
  }
}

void TCommandLog::AddFailureLines(const QString& message, const QString& failed) {
  AddLine(failed);
  AddLine(message);
}
