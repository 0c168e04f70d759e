#include "value_prompt.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "fonts.h"

namespace {

constexpr int kMaxValueLength = 255;
constexpr int kPromptWidth = 260;

// The window manager's frame around window, as far as it is known.
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

}  // namespace

TValuePrompt::TValuePrompt(QWidget* parent, const QString& caption, const QString& prompt,
                           const QString& value)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ValuePrompt"));
  setWindowTitle(caption);
  setFont(WindowFont());

  fPrompt = new QLabel(prompt, this);
  fPrompt->setObjectName(QStringLiteral("Prompt"));
  fPrompt->setTextFormat(Qt::PlainText);
  fPrompt->setWordWrap(true);

  fValue = new QLineEdit(this);
  fValue->setObjectName(QStringLiteral("Value"));
  fValue->setMaxLength(kMaxValueLength);
  fValue->setText(value);
  fValue->selectAll();

  // Wide enough for the prompt's longest word (a long variable name), within the screen.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QFontMetrics metrics(fPrompt->font());
  int width = kPromptWidth;
  for (const QString& word : prompt.split(QLatin1Char(' ')))
    width = std::max(width, metrics.horizontalAdvance(word));
  if (screen) width = std::min(width, screen->geometry().width() * 9 / 10);
  fPrompt->setFixedWidth(width);
  fValue->setFixedWidth(width);

  fOk = new QPushButton(QStringLiteral("OK"), this);
  fOk->setObjectName(QStringLiteral("OK"));
  fOk->setDefault(true);
  fCancel = new QPushButton(QStringLiteral("Cancel"), this);
  fCancel->setObjectName(QStringLiteral("Cancel"));
  connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(fOk);
  buttons->addWidget(fCancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(fPrompt);
  layout->addWidget(fValue);
  layout->addSpacing(4);
  layout->addLayout(buttons);

  fValue->setFocus();
  CentreOnScreen();
}

QString TValuePrompt::Value() const { return fValue->text(); }

void TValuePrompt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The frame is known now where the platform knows it before the window appears.
  if (!event->spontaneous()) CentreOnScreen();
}

void TValuePrompt::CentreOnScreen() {
  layout()->activate();
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Until a window manager has framed the dialog, its frame is taken to be the main window's.
  QMargins margins = FrameMargins(*this);
  if (margins.isNull() && parentWidget()) margins = FrameMargins(*parentWidget()->window());
  QRect frame(QPoint(), size().grownBy(margins));
  frame.moveCenter(screen->geometry().center());
  // Placed before it is shown too, so that Qt leaves it there instead of centring it over the
  // main window.
  move(frame.topLeft());
}

bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  TValuePrompt dialog(parent, caption, prompt, value);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  if (confirmed) value = dialog.Value();
  // Back to the window that the dialog blocked, whether or not a window manager does it.
  if (parent && parent->isVisible()) parent->activateWindow();
  return confirmed;
}
