/*
 * Shows the two minimal forms of an expression, each in a group with its term list and its Copy
 * and Use buttons. SetForms stores the outcome and fills views, lists and buttons from it; Clear
 * drops it and disables the buttons. The click handlers read fForms without testing it, so a
 * button may be enabled only while fForms is set. Use changes nothing here: it emits
 * UseAsExpression with the form's text and leaves the rest to the receiver.
 */
#include "forms_pane.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "ansi_text.h"
#include "long_text_view.h"
#include "report.h"

// A refused form has no sentence to show, so its note stands alone. Otherwise the note, if there
// is one, follows the form on a line of its own: text S with note N gives S, a newline, then N.
QString FormLines(const TMinimalForm& form, bool productOfSums) {
  if (form.Status == TAnalysisStatus::REFUSED) return DecodeWindows1252(form.Note);
  QString lines = DecodeWindows1252(MinimalFormText(form, productOfSums));
  if (!form.Note.empty()) lines += QLatin1Char('\n') + DecodeWindows1252(form.Note);
  return lines;
}

TFormsPane::TFormsPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormsPane"));
  fHint = new QLabel(this);
  fHint->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fHint);
  layout->addWidget(
      MakeGroup(QStringLiteral("Sum of products"), fSumView, fMinterms, fCopySum, fUseSum,
                QStringLiteral("Copy the sum"), QStringLiteral("&Use the sum as the expression")),
      1);
  layout->addWidget(
      MakeGroup(QStringLiteral("Product of sums"), fProductView, fMaxterms, fCopyProduct, fUseProduct,
                QStringLiteral("Copy the product"), QStringLiteral("U&se the product as the expression")),
      1);
  // MakeGroup has set these pointers through its reference parameters, so names and connections
  // must come after both calls.
  fSumView->setObjectName(QStringLiteral("SumOfProducts"));
  fProductView->setObjectName(QStringLiteral("ProductOfSums"));
  fMinterms->setObjectName(QStringLiteral("Minterms"));
  fMaxterms->setObjectName(QStringLiteral("Maxterms"));
  fCopySum->setObjectName(QStringLiteral("CopySum"));
  fCopyProduct->setObjectName(QStringLiteral("CopyProduct"));
  fUseSum->setObjectName(QStringLiteral("UseSum"));
  fUseProduct->setObjectName(QStringLiteral("UseProduct"));
  // The text is read from fForms at the click, not captured here, so the handler copies the form
  // set last.
  connect(fCopySum, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(DecodeWindows1252(fForms->Sum.Text)); });
  connect(fCopyProduct, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(DecodeWindows1252(fForms->Product.Text)); });
  connect(fUseSum, &QPushButton::clicked, this,
          [this] { emit UseAsExpression(DecodeWindows1252(fForms->Sum.Text)); });
  connect(fUseProduct, &QPushButton::clicked, this,
          [this] { emit UseAsExpression(DecodeWindows1252(fForms->Product.Text)); });
  Clear();
}

// Builds one group and hands its widgets back through the references, so that both forms share one
// layout. The group owns the widgets; the caller's members only point to them.
QWidget* TFormsPane::MakeGroup(const QString& title, TLongTextView*& view, QLabel*& terms, QPushButton*& copy,
                               QPushButton*& use, const QString& copyText, const QString& useText) {
  auto* group = new QGroupBox(title, this);
  view = new TLongTextView(title, group);
  terms = new QLabel(group);
  terms->setWordWrap(true);
  // The term list has no button to copy it, so it can be selected with the mouse.
  terms->setTextInteractionFlags(Qt::TextSelectableByMouse);
  terms->setAccessibleName(title + QStringLiteral(": term list"));
  copy = new QPushButton(QStringLiteral("Copy the Form"), group);
  copy->setAccessibleName(copyText);
  use = new QPushButton(useText, group);
  use->setAccessibleName(useText);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(terms, 1);
  buttons->addWidget(copy);
  buttons->addWidget(use);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(view, 1);
  layout->addLayout(buttons);
  return group;
}

void TFormsPane::Clear() {
  fForms.reset();
  fSumView->SetText({});
  fProductView->SetText({});
  fMinterms->clear();
  fMaxterms->clear();
  // Must go with the reset of fForms above: a click on a button left enabled would follow a null
  // pointer.
  for (QPushButton* button : {fCopySum, fCopyProduct, fUseSum, fUseProduct}) button->setEnabled(false);
  fHint->setText(
      QStringLiteral("Analyse > Minimal Forms (Ctrl+M) finds the shortest sum of products and "
                     "product of sums. Row numbers of the truth table are the minterm numbers."));
}

// forms must not be null, since it is read right after it is stored.
void TFormsPane::SetForms(std::shared_ptr<const TFormsOutcome> forms) {
  fForms = std::move(forms);
  fSumView->SetText(FormLines(fForms->Sum, false));
  fProductView->SetText(FormLines(fForms->Product, true));
  fMinterms->setText(fForms->Minterms);
  fMaxterms->setText(fForms->Maxterms);
  // Each form is judged by its own status: with the sum DONE and the product REFUSED, the sum's
  // buttons are on, the product's are off, and the product's view gives the reason.
  fCopySum->setEnabled(fForms->Sum.Status == TAnalysisStatus::DONE);
  fUseSum->setEnabled(fCopySum->isEnabled());
  fCopyProduct->setEnabled(fForms->Product.Status == TAnalysisStatus::DONE);
  fUseProduct->setEnabled(fCopyProduct->isEnabled());
  fHint->setText(QStringLiteral("Both forms are equal to the expression under every assignment."));
}

// Joins sum, minterms, product and maxterms in that order. An empty list is left out so that it
// makes no blank line.
QString TFormsPane::ResultText() const {
  if (!fForms) return {};
  QStringList lines{fSumView->Text()};
  if (!fForms->Minterms.isEmpty()) lines << fForms->Minterms;
  lines << fProductView->Text();
  if (!fForms->Maxterms.isEmpty()) lines << fForms->Maxterms;
  return lines.join(QLatin1Char('\n'));
}
