/*
 * Shows a text of any length, cut to kMostShown characters when it is too long. fText keeps the
 * whole, and Copy All and Save work from it, never from what the editor displays. SetText is the
 * one place that changes the text, the note and the state of the buttons, so they stay in step.
 */
#include "long_text_view.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include "truth_table_model.h"

namespace {

// Asks for a few lines only: a pane that scrolls in its tab gives it the room it has, not more.
class TShortTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  // The height asked for is the minimum height, which the constructor sets from the font.
  QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }
};

}  // namespace

// Returns an empty string on success, else the error. QSaveFile writes to a temporary file and
// replaces the target only in commit, so a failed write leaves an existing file as it was.
QString WriteTextFile(const QString& fileName, const QString& text) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit()) return file.errorString();
  return {};
}

TLongTextView::TLongTextView(const QString& name, QWidget* parent) : QWidget(parent) {
  fShown = new TShortTextEdit(this);
  fShown->setReadOnly(true);
  fShown->setObjectName(QStringLiteral("Text"));
  fShown->setAccessibleName(name);
  fShown->setTabChangesFocus(true);
  // A few lines at least; more when the pane has room.
  fShown->setMinimumHeight(fShown->fontMetrics().lineSpacing() * 3 + 2 * fShown->frameWidth() + 8);
  // Comes after setReadOnly, which sets interaction flags of its own; these let the keyboard
  // select as well.
  fShown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("Note"));
  fNote->setWordWrap(true);
  fNote->hide();
  fCopy = new QPushButton(QStringLiteral("Copy A&ll"), this);
  fCopy->setObjectName(QStringLiteral("CopyAll"));
  fCopy->setAccessibleName(name + QStringLiteral(": copy all"));
  fSave = new QPushButton(QStringLiteral("Sa&ve..."), this);
  fSave->setObjectName(QStringLiteral("Save"));
  fSave->setAccessibleName(name + QStringLiteral(": save to a file"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fNote, 1);
  buttons->addStretch();
  buttons->addWidget(fCopy);
  buttons->addWidget(fSave);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fShown, 1);
  layout->addLayout(buttons);
  connect(fCopy, &QPushButton::clicked, this, &TLongTextView::CopyAll);
  connect(fSave, &QPushButton::clicked, this, &TLongTextView::Save);
  // Begins in the empty state, with the note hidden and both buttons off.
  SetText({});
}

void TLongTextView::SetText(const QString& text) {
  fText = text;
  if (Shortened()) {
    // Counts what the editor leaves out: a text 5 characters over kMostShown is reported as 5
    // more.
    const auto more = static_cast<std::uint64_t>(fText.size() - kMostShown);
    fShown->setPlainText(fText.left(kMostShown) + QStringLiteral(" \u2026"));
    fNote->setText(QStringLiteral("Shown cut: %1 more characters. Copy All and Save... take the whole text.")
                       .arg(GroupedNumber(more)));
    fNote->show();
  } else {
    fShown->setPlainText(fText);
    fNote->hide();
  }
  fCopy->setEnabled(!fText.isEmpty());
  fSave->setEnabled(!fText.isEmpty());
}

void TLongTextView::CopyAll() const { QGuiApplication::clipboard()->setText(fText); }

void TLongTextView::Save() {
  const QString fileName =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save"), QStringLiteral("result.txt"),
                                   QStringLiteral("Text files (*.txt);;All files (*)"));
  // An empty name means that the dialog was cancelled, which is no error and gets no message.
  if (fileName.isEmpty()) return;
  const QString error = WriteTextFile(fileName, fText);
  if (!error.isEmpty())
    QMessageBox::warning(this, QStringLiteral("Save"),
                         QStringLiteral("Cannot write %1: %2").arg(fileName, error));
}
