// The single-line field that holds the expression: a QLineEdit that stays one line and stays quick
// at any length.
#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QLineEdit>
#include <QPoint>
#include <QTextLayout>
#include <cstdint>
#include <utility>
#include <vector>

#include "failure_marks.h"

class QMenu;

// A QLineEdit for text of any length. Text that arrives from outside (a paste, a drop, an input
// method) comes in with each line break (CR LF, CR, LF, U+2028, U+2029) as one blank, so the
// field holds one line. It lays out and draws only the part of the text on screen, which keeps
// the blinking cursor cheap and the cursor in view at any length; the text starts at the left
// edge whatever alignment() says. A selection set while the window is inactive survives the
// window's activation whatever order its events come in.
class TExpressionEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TExpressionEdit(QWidget* parent = nullptr);
  TExpressionEdit(const QString& text, QWidget* parent);

  // Shows a failure that the evaluator reported at errorPos for this field's text: takes the focus
  // and selects the one character that the failure marks (MarkFailure), or nothing when there is
  // none (the empty text).
  void SelectFailure(std::int32_t errorPos);
  // Marks, without moving the cursor or the selection, the characters of the field's text that a
  // failure marks (the Runs of MarkFailure, as 0-based character indexes): a red wavy underline over a
  // faint red tint. The marks go when the text changes.
  void SetFailureMarks(const std::vector<TCharRun>& runs);
  void ClearFailureMarks();
  // The marked characters as ranges of UTF-16 units: first, then count.
  const std::vector<std::pair<qsizetype, qsizetype>>& FailureMarks() const { return fMarks; }

 signals:
  // The context menu is about to open with Qt's entries (Paste taking one line); a receiver may
  // add entries of its own at the end.
  void ContextMenuOpening(QMenu* menu);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Inserts text over the selection, its line breaks as blanks.
  void InsertOneLine(const QString& text);
  void PasteOneLine(QClipboard::Mode mode);
  // Moves the cursor to position; with mark, the selection then runs from its anchor to there.
  void MoveCursor(qsizetype position, bool mark);
  // The text position nearest to x, a coordinate in the field.
  qsizetype PositionAt(int x) const;
  // The cursor's rectangle in the field, where it is drawn.
  QRect CursorRect() const;

  // The strip of the field in which the text line is drawn.
  QRect LineRect() const;
  // Scrolls so that the cursor, and a selection that fits, are on screen; lays out what is.
  void UpdateView() const;
  // Whether position is on screen, within room of the line's left end.
  bool Shows(qsizetype position, qreal room) const;
  // Lays out the text from first on, as far as the line's width and a little more.
  void LayOutFrom(qsizetype first) const;
  // The first position from which the text up to end fits into width.
  qsizetype FirstToShowUpTo(qsizetype end, qreal width) const;
  void RestartBlinking();
  void ForgetLayout();

  // What is on screen: fLayout holds the text from fFirst to fFirst + fLaidOut.
  mutable QTextLayout fLayout;
  mutable qsizetype fFirst = 0;
  mutable qsizetype fLaidOut = 0;
  mutable bool fLayoutValid = false;

  std::vector<std::pair<qsizetype, qsizetype>> fMarks;  // UTF-16 ranges, first and count
  QString fPreedit;  // an input method's unfinished text, drawn at the cursor
  QBasicTimer fBlinkTimer;
  bool fBlinkOn = true;
  QBasicTimer fTripleClickTimer;
  QPoint fTripleClickAt;
};
