#include "expression_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <limits>

#include "expression_edit.h"

namespace {

// The field shows about this many characters at once; the text may be of any length.
constexpr int kFieldChars = 60;

}  // namespace

TExpressionDialog::TExpressionDialog(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& text, const QFont& font)
    : QDialog(parent) {
  setWindowTitle(title);

  auto* label = new QLabel(prompt, this);
  label->setObjectName(QStringLiteral("Prompt"));
  label->setTextFormat(Qt::PlainText);

  fField = new TExpressionEdit(this);
  fField->setObjectName(QStringLiteral("Expression"));
  fField->setMaxLength(std::numeric_limits<int>::max());  // as the main window's field
  fField->setFont(font);
  fField->setText(text);
  fField->selectAll();
  fField->setMinimumWidth(QFontMetrics(font).averageCharWidth() * kFieldChars);
  label->setBuddy(fField);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  layout->addWidget(label);
  layout->addWidget(fField);
  layout->addWidget(buttons);
  fField->setFocus();
}

QString TExpressionDialog::Text() const { return fField->text(); }
