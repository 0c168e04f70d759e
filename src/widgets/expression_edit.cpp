#include "expression_edit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextOption>
#include <algorithm>
#include <string>

#include "ansi_text.h"
#include "failure_marks.h"
#include "windows1252.h"

namespace {

// QLineEdit's own gap between its contents rectangle and the text line.
constexpr int kHorizontalMargin = 2;

// Characters laid out at first when looking for a screenful of text; the count grows fourfold
// until the text is wider than the field, and stops at kMostLaidOut, which only characters of
// no width (thousands of zero-width spaces) reach.
constexpr qsizetype kFirstLaidOut = 256;
constexpr qsizetype kMostLaidOut = 1 << 16;

bool IsLineBreak(QChar c) {
  return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator;
}

// text with each line break as one blank; CR LF is one line break.
QString OneLine(const QString& text) {
  if (std::none_of(text.begin(), text.end(), IsLineBreak)) return text;
  QString line;
  line.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!IsLineBreak(text[i])) {
      line += text[i];
      continue;
    }
    line += QLatin1Char(' ');
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
  }
  return line;
}

// Part of QLineEdit's display text as drawn: controls, line and paragraph separators and the
// object replacement character as blanks, as QLineEdit draws them; tabs too, so that no
// character's width depends on where the drawn part of the text begins.
QString Drawn(QStringView text) {
  QString drawn = text.toString();
  for (QChar& c : drawn) {
    if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter) {
      c = QLatin1Char(' ');
    }
  }
  return drawn;
}

// Lays text out as one line from left to right, trailing blanks included, as QLineEdit does; an
// input method's unfinished text, underlined, at preeditAt.
void LayOut(QTextLayout& layout, QStringView text, const QFont& font, int preeditAt = -1,
            const QString& preedit = QString()) {
  layout.setText(Drawn(text));
  layout.setFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  if (preeditAt >= 0 && !preedit.isEmpty()) {
    layout.setPreeditArea(preeditAt, preedit);
    QTextLayout::FormatRange underlined;
    underlined.start = preeditAt;
    underlined.length = static_cast<int>(preedit.size());
    underlined.format.setFontUnderline(true);
    layout.setFormats({underlined});
  } else {
    layout.setPreeditArea(-1, QString());
    layout.clearFormats();
  }
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

int ToInt(qsizetype value) { return static_cast<int>(value); }

}  // namespace

TExpressionEdit::TExpressionEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TExpressionEdit::ForgetLayout);
  connect(this, &QLineEdit::textChanged, this, &TExpressionEdit::ClearFailureMarks);
  connect(this, &QLineEdit::cursorPositionChanged, this, &TExpressionEdit::RestartBlinking);
  connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
}

TExpressionEdit::TExpressionEdit(const QString& text, QWidget* parent) : TExpressionEdit(parent) {
  setText(text);
}

void TExpressionEdit::SelectFailure(std::int32_t errorPos) {
  // Arriving focus would select the whole text, which the selection below replaces at once;
  // selecting it anyway lays out the whole text again, which takes long for a long expression.
  setFocus();
  const QString all = text();
  const std::string bytes = EncodeWindows1252(all);
  const TFailureMarks marks = MarkFailure(bytes, errorPos);
  if (marks.Focus >= bytes.size()) {
    deselect();
    return;
  }
  const std::u16string_view units = Utf16(all);
  const std::size_t start = Utf16IndexOfChar(units, marks.Focus);
  char32_t code;
  const std::size_t length = DecodeUtf16(units, start, code);
  setSelection(static_cast<int>(start), static_cast<int>(length));
}

void TExpressionEdit::SetFailureMarks(const std::vector<TCharRun>& runs) {
  fMarks.clear();
  const QString all = text();
  const std::u16string_view units = Utf16(all);
  for (const TCharRun& run : runs) {
    const std::size_t first = Utf16IndexOfChar(units, run.First);
    const std::size_t last = Utf16IndexOfChar(units, run.First + run.Count);
    if (first < last)
      fMarks.emplace_back(static_cast<qsizetype>(first), static_cast<qsizetype>(last - first));
  }
  update();
}

void TExpressionEdit::ClearFailureMarks() {
  if (fMarks.empty()) return;
  fMarks.clear();
  update();
}

// QLineEdit answers an activation of its window by dropping its selection a turn of the event
// loop later unless it has the focus by then. A selection set while the window was inactive, as
// a failure sets it after a prompt, then went or stayed depending on whether the window's focus
// arrived before that turn. Decided at once instead: the selection stays when the activation
// brings the focus to this field.
bool TExpressionEdit::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    if (window()->focusWidget() != this && hasSelectedText()) deselect();
    return QWidget::event(event);
  }
  return QLineEdit::event(event);
}

void TExpressionEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) ForgetLayout();
  QLineEdit::changeEvent(event);
}

void TExpressionEdit::resizeEvent(QResizeEvent* event) {
  ForgetLayout();
  QLineEdit::resizeEvent(event);
}

// QLineEdit's frame, colours and placeholder, with only the text on screen laid out and drawn.
void TExpressionEdit::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  painter.setClipRect(contents);
  const QRect line = LineRect();
  const QPalette colours = palette();

  if (displayText().isEmpty() && fPreedit.isEmpty() && !placeholderText().isEmpty()) {
    painter.setPen(colours.placeholderText().color());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, line.width()));
  }

  UpdateView();
  const QTextLine laidOut = fLayout.lineAt(0);
  // The baseline stays where the field's font puts it, whatever fallback fonts the text needs.
  const QPoint origin(line.x(), line.y() - (qRound(laidOut.ascent()) - fontMetrics().ascent()));
  painter.setPen(colours.text().color());

  QList<QTextLayout::FormatRange> selections;
  for (const auto& [first, count] : fMarks) {
    const qsizetype from = std::max(first, fFirst);
    const qsizetype to = std::min(first + count, fFirst + fLaidOut);
    if (!fPreedit.isEmpty() || from >= to) continue;
    QTextLayout::FormatRange marked;
    marked.start = ToInt(from - fFirst);
    marked.length = ToInt(to - from);
    QColor tint(220, 40, 40);  // red on light and dark backgrounds alike
    marked.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    marked.format.setUnderlineColor(tint);
    tint.setAlpha(72);
    marked.format.setBackground(tint);
    selections.append(marked);
  }
  const qsizetype selectedFrom = std::max<qsizetype>(selectionStart(), fFirst);
  const qsizetype selectedTo = std::min<qsizetype>(selectionEnd(), fFirst + fLaidOut);
  if (hasSelectedText() && fPreedit.isEmpty() && selectedFrom < selectedTo) {
    QTextLayout::FormatRange selected;
    selected.start = ToInt(selectedFrom - fFirst);
    selected.length = ToInt(selectedTo - selectedFrom);
    selected.format.setBackground(colours.highlight());
    selected.format.setForeground(colours.highlightedText());
    selections.append(selected);
  }
  fLayout.draw(&painter, origin, selections, contents);

  const qsizetype cursor = cursorPosition();
  const bool cursorShown =
      fBlinkOn && hasFocus() && !isReadOnly() &&
      (!hasSelectedText() || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
  if (cursorShown && cursor >= fFirst && cursor <= fFirst + fLaidOut) {
    fLayout.drawCursor(&painter, origin, ToInt(cursor - fFirst + fPreedit.size()),
                       style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
  }
}

void TExpressionEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == fBlinkTimer.timerId()) {
    fBlinkOn = !fBlinkOn;
    update(CursorRect());
  } else if (event->timerId() == fTripleClickTimer.timerId()) {
    fTripleClickTimer.stop();
  } else {
    QLineEdit::timerEvent(event);
  }
}

void TExpressionEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  RestartBlinking();
}

void TExpressionEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  fBlinkTimer.stop();
  update();
}

void TExpressionEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the selection where the system has one, as in any QLineEdit.
    const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           event->key() == Qt::Key_Insert;
    if (!isReadOnly()) PasteOneLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TExpressionEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = OneLine(event->commitString());
  if (committed == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
  } else {
    QInputMethodEvent oneLine(event->preeditString(), event->attributes());
    oneLine.setCommitString(committed, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&oneLine);
    event->setAccepted(oneLine.isAccepted());
  }
  fPreedit = isReadOnly() ? QString() : event->preeditString();
  ForgetLayout();
}

QVariant TExpressionEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) return CursorRect();
  return QLineEdit::inputMethodQuery(query);
}

void TExpressionEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->ignore();  // for the context menu
    return;
  }
  const QPoint at = event->position().toPoint();
  if (fTripleClickTimer.isActive() &&
      (at - fTripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
    selectAll();
    return;
  }
  MoveCursor(PositionAt(at.x()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void TExpressionEdit::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons().testFlag(Qt::LeftButton))
    MoveCursor(PositionAt(event->position().toPoint().x()), true);
}

void TExpressionEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      !isReadOnly()) {
    deselect();
    PasteOneLine(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// Selects the word under the mouse without the blanks after it, by QLineEdit's word rules.
void TExpressionEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const qsizetype clicked = PositionAt(at.x());
  const QString all = text();
  setCursorPosition(ToInt(std::min<qsizetype>(clicked + 1, all.size())));
  cursorWordBackward(false);
  const qsizetype start = cursorPosition();
  cursorWordForward(false);
  qsizetype end = cursorPosition();
  while (end > clicked && end > start && all[end - 1].isSpace()) --end;
  setSelection(ToInt(start), ToInt(end - start));
  fTripleClickTimer.start(QApplication::doubleClickInterval(), this);
  fTripleClickAt = at;
}

// The standard menu, with the keyboard's Paste in place of its own.
void TExpressionEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QList<QAction*> actions = menu->actions();
  for (QAction* standard : actions) {
    // The entry reads "&Paste", then a tab and the shortcut, in the language of QLineEdit's menu.
    if (standard->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Paste")) continue;
    auto* paste = new QAction(standard->icon(), standard->text(), menu);
    paste->setEnabled(standard->isEnabled());
    connect(paste, &QAction::triggered, this, [this] { PasteOneLine(QClipboard::Clipboard); });
    menu->insertAction(standard, paste);
    delete standard;
  }
  emit ContextMenuOpening(menu);
  menu->popup(event->globalPos());
}

void TExpressionEdit::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TExpressionEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (isReadOnly() || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  MoveCursor(PositionAt(event->position().toPoint().x()), false);
}

void TExpressionEdit::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  if (isReadOnly() || dropped.isNull()) {
    event->ignore();
    return;
  }
  MoveCursor(PositionAt(event->position().toPoint().x()), false);
  event->acceptProposedAction();
  InsertOneLine(dropped);
}

void TExpressionEdit::InsertOneLine(const QString& text) { insert(OneLine(text)); }

// As QLineEdit pastes: nothing to paste and nothing selected leaves the text alone.
void TExpressionEdit::PasteOneLine(QClipboard::Mode mode) {
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  if (!pasted.isEmpty() || hasSelectedText()) InsertOneLine(pasted);
}

void TExpressionEdit::MoveCursor(qsizetype position, bool mark) {
  if (!mark) {
    setCursorPosition(ToInt(position));
    return;
  }
  qsizetype anchor = cursorPosition();
  if (hasSelectedText()) anchor = anchor == selectionStart() ? selectionEnd() : selectionStart();
  setSelection(ToInt(anchor), ToInt(position - anchor));
}

qsizetype TExpressionEdit::PositionAt(int x) const {
  UpdateView();
  const qreal offset = x - LineRect().x();
  return fFirst + fLayout.lineAt(0).xToCursor(offset, QTextLine::CursorBetweenCharacters);
}

QRect TExpressionEdit::CursorRect() const {
  UpdateView();
  const QRect line = LineRect();
  const qsizetype cursor = std::clamp(cursorPosition() - fFirst, qsizetype(0), fLaidOut);
  const int x = line.x() + qRound(fLayout.lineAt(0).cursorToX(ToInt(cursor)));
  return QRect(x - 2, line.y(), 5, line.height());
}

QRect TExpressionEdit::LineRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  const int height = fontMetrics().height();
  const int top = contents.y() + (contents.height() - height + 1) / 2;  // centred, as QLineEdit's
  return QRect(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin, height);
}

// Scrolls as QLineEdit scrolls: no further than needed to bring the cursor on screen, and never so
// far that the field shows room after the end of the text while text before it is hidden. The
// other end of a selection comes on screen too when it fits beside the cursor.
void TExpressionEdit::UpdateView() const {
  const qsizetype length = displayText().size();
  const qsizetype cursor = std::min<qsizetype>(cursorPosition(), length);
  const qreal room = LineRect().width() - 1;  // the cursor needs a pixel at the right edge
  if (fFirst > length || cursor < fFirst) fLayoutValid = false;
  if (!fLayoutValid) LayOutFrom(std::min(fFirst, cursor));

  if (!Shows(cursor, room)) {
    LayOutFrom(FirstToShowUpTo(cursor, room));
  } else if (fFirst > 0 && fFirst + fLaidOut == length &&
             fLayout.lineAt(0).cursorToX(ToInt(fLaidOut)) < room) {
    LayOutFrom(FirstToShowUpTo(length, room));
  }

  if (!hasSelectedText()) return;
  const qsizetype anchor =
      std::min<qsizetype>(cursor == selectionStart() ? selectionEnd() : selectionStart(), length);
  if (anchor < fFirst) {
    const qsizetype first = fFirst;
    LayOutFrom(anchor);
    if (!Shows(cursor, room)) LayOutFrom(first);
  } else if (!Shows(anchor, room)) {
    const qsizetype first = FirstToShowUpTo(anchor, room);
    if (first <= cursor) LayOutFrom(first);
  }
}

bool TExpressionEdit::Shows(qsizetype position, qreal room) const {
  return position >= fFirst && position <= fFirst + fLaidOut &&
         fLayout.lineAt(0).cursorToX(ToInt(position - fFirst)) <= room;
}

void TExpressionEdit::LayOutFrom(qsizetype first) const {
  const QString shown = displayText();
  const qreal width = LineRect().width();
  const qsizetype cursor = cursorPosition();
  qsizetype count = kFirstLaidOut;
  for (;;) {
    count = std::min(count, shown.size() - first);
    const bool preeditHere = cursor >= first && cursor <= first + count;
    LayOut(fLayout, QStringView(shown).mid(first, count), font(), preeditHere ? ToInt(cursor - first) : -1,
           fPreedit);
    if (first + count == shown.size() || count >= kMostLaidOut) break;
    if (fLayout.lineAt(0).naturalTextWidth() > width) break;
    count *= 4;
  }
  fFirst = first;
  fLaidOut = count;
  fLayoutValid = true;
}

qsizetype TExpressionEdit::FirstToShowUpTo(qsizetype end, qreal width) const {
  const QString shown = displayText();
  QTextLayout layout;
  qsizetype count = kFirstLaidOut;
  for (;;) {
    count = std::min(count, end);
    const qsizetype start = end - count;
    LayOut(layout, QStringView(shown).mid(start, count), font());
    const QTextLine line = layout.lineAt(0);
    const qreal right = line.cursorToX(ToInt(count));
    if (right <= width && start > 0 && count < kMostLaidOut) {
      count *= 4;
      continue;
    }
    if (right <= width) return start;
    // The first position whose distance to the end is within width.
    int first = line.xToCursor(right - width, QTextLine::CursorBetweenCharacters);
    while (first < count && right - line.cursorToX(first) > width) first = layout.nextCursorPosition(first);
    return start + first;
  }
}

void TExpressionEdit::RestartBlinking() {
  fBlinkOn = true;
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flashTime >= 2) {
    fBlinkTimer.start(flashTime / 2, this);
  } else {
    fBlinkTimer.stop();
  }
  update();
}

void TExpressionEdit::ForgetLayout() {
  fLayoutValid = false;
  update();
}
