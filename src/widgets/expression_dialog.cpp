#include "expression_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "expression_edit.h"

namespace {

// The field shows at least this many characters at once; the text may be of any length.
constexpr int kFieldChars = 60;
// Room around the field for the dialog's margins and the field's frame.
constexpr int kFrameRoom = 80;
// Of a longer context only this many characters are measured: no screen shows more.
constexpr qsizetype kMostContextChars = 2000;

}  // namespace

TExpressionDialog::TExpressionDialog(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& text, const QFont& font, const QString& context)
    : QDialog(parent), fContextText(context) {
  setWindowTitle(title);
  // Modal to the main window alone: open truth tables stay in use.
  setWindowModality(Qt::WindowModal);

  auto* label = new QLabel(prompt, this);
  label->setObjectName(QStringLiteral("Prompt"));
  label->setTextFormat(Qt::PlainText);

  fField = new TExpressionEdit(this);
  fField->setObjectName(QStringLiteral("Expression"));
  fField->setMaxLength(std::numeric_limits<int>::max());  // as the main window's field
  fField->setFont(font);
  fField->setText(text);
  fField->selectAll();
  label->setBuddy(fField);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  if (!context.isEmpty()) {
    fContext = new QLabel(this);
    fContext->setObjectName(QStringLiteral("Context"));
    fContext->setTextFormat(Qt::PlainText);
    fContext->setFont(font);
    fContext->setToolTip(context);
    layout->addWidget(fContext);
  }
  layout->addWidget(label);
  layout->addWidget(fField);
  layout->addWidget(buttons);
  connect(fField, &QLineEdit::textChanged, this, &TExpressionDialog::FitToText);
  FitToText();
  fField->setFocus();
}

QString TExpressionDialog::Text() const { return fField->text(); }

void TExpressionDialog::SelectFailure(std::int32_t errorPos) { fField->SelectFailure(errorPos); }

void TExpressionDialog::FitToText() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  const int widest =
      std::max((screen ? screen->availableGeometry().width() * 9 / 10 : 1000) - kFrameRoom, 200);
  const QFontMetrics metrics(fField->font());
  const auto textWidth = [&](const QString& text) {
    return metrics.horizontalAdvance(text.left(kMostContextChars)) + 2 * metrics.averageCharWidth();
  };
  const int wanted = std::max({metrics.averageCharWidth() * kFieldChars, textWidth(fField->text()),
                               fContext ? textWidth(fContextText) : 0});
  const int width = std::min(wanted, widest);
  // Grows only, so that the dialog does not jump about while the user types.
  fField->setMinimumWidth(std::max(fField->minimumWidth(), width));
  if (fContext)
    fContext->setText(metrics.elidedText(fContextText.left(kMostContextChars), Qt::ElideRight, width));
}
