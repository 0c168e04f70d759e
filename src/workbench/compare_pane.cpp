/*
 * Words the result of a text check, picks the fault colour, and builds the panes for a comparison
 * and a classification. In the compare pane the live check drives the status line through Checked,
 * while the Compare button and Return only emit CompareRequested: the pane compares nothing itself
 * and shows what SetOutcome is given. The stored outcome, its text and the Show the Row button
 * change together in SetOutcome and Clear, so that the button is on only for an outcome with a
 * row.
 */
#include "compare_pane.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <limits>

#include "ansi_text.h"
#include "expression_edit.h"
#include "live_check.h"
#include "long_text_view.h"
#include "slip_hints.h"
#include "truth_table_model.h"

// Tests for empty first, so that a blank field is answered with a prompt and not with a failure.
// Messages and hints come in Windows-1252 and are decoded before they join the text.
QString CheckStatusText(const TCheckOutcome& outcome, const QString& what) {
  if (outcome.Empty()) return what + QStringLiteral(" is empty: type one, or pick one from the history.");
  if (!outcome.Compiled) {
    QString text = DecodeWindows1252(outcome.Message);
    // ErrorPos was reported for the encoded bytes, so the hint is sought in those and not in the
    // field's text.
    const std::string hint = SlipHint(outcome.Bytes, outcome.ErrorPos, "Ctrl+Shift+N");
    if (!hint.empty()) text += QStringLiteral(" \u2014 hint: ") + DecodeWindows1252(hint);
    return text;
  }
  QString text = what + QStringLiteral(" is well formed: ") +
                 CountText(outcome.Compiled->Variables().size(), "variable") + QLatin1Char('.');
  const std::string hint = AcceptedHint(outcome.Bytes);
  if (!hint.empty()) text += QStringLiteral(" Hint: ") + DecodeWindows1252(hint) + QLatin1Char('.');
  return text;
}

// Lightness runs from 0 to 255: a white Base (255) gives the dark red 190, 20, 20, a black one (0)
// the light red 255, 120, 120.
QColor FaultColour(const QPalette& colours) {
  // A red that reads on the light and on the dark palettes alike.
  return colours.color(QPalette::Base).lightness() < 128 ? QColor(255, 120, 120) : QColor(190, 20, 20);
}

void ShowAsFault(QLabel* label, bool fault) {
  // An empty palette has the label take its parent's again, whatever the platform changes it to.
  label->setPalette(QPalette());
  if (!fault) return;
  // Taken after the reset, this is the inherited palette, so the red is chosen for the present
  // background and not for one from an earlier call.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, FaultColour(colours));
  label->setPalette(colours);
}

TComparePane::TComparePane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ComparePane"));
  fOther = new TExpressionEdit(this);
  fOther->setObjectName(QStringLiteral("OtherExpression"));
  // QLineEdit stops at 32767 characters by default, which would cut a longer expression without a
  // word.
  fOther->setMaxLength(std::numeric_limits<int>::max());
  fOther->setAccessibleName(QStringLiteral("Expression to compare with"));
  fOther->setPlaceholderText(QStringLiteral("The expression to compare with, e.g. \u00AC(a & b)"));
  auto* label = new QLabel(QStringLiteral("Compare &with:"), this);
  label->setBuddy(fOther);
  fCheck = new TLiveCheck(fOther, this);
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("OtherStatus"));
  fStatus->setWordWrap(true);
  fCompare = new QPushButton(QStringLiteral("Co&mpare"), this);
  fCompare->setObjectName(QStringLiteral("Compare"));
  fCompare->setAccessibleName(QStringLiteral("Compare the two expressions"));
  fShowRow = new QPushButton(QStringLiteral("Show the Row in the &Table"), this);
  fShowRow->setObjectName(QStringLiteral("ShowRow"));
  fShowRow->setAccessibleName(QStringLiteral("Show the row where they differ in the truth table"));
  fResult = new TLongTextView(QStringLiteral("Comparison"), this);
  fResult->setObjectName(QStringLiteral("CompareResult"));

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(fOther, 1);
  row->addWidget(fCompare);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(fShowRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(fStatus);
  layout->addWidget(fResult, 1);
  layout->addLayout(buttons);

  connect(fCheck, &TLiveCheck::Checked, this, &TComparePane::Checked);
  connect(fCompare, &QPushButton::clicked, this, &TComparePane::CompareRequested);
  connect(fOther, &QLineEdit::returnPressed, this, &TComparePane::CompareRequested);
  connect(fShowRow, &QPushButton::clicked, this, [this] {
    // Tests whether there is a row, not its number: row 0 is a row like the others and is emitted
    // too.
    if (fOutcome && fOutcome->Row) emit ShowRowRequested(*fOutcome->Row);
  });
  Clear();
  Checked(fCheck->CheckNow());
}

void TComparePane::Checked(const std::shared_ptr<const TCheckOutcome>& outcome) {
  fStatus->setText(CheckStatusText(*outcome, QStringLiteral("The other expression")));
  // An empty field has no program either, but its prompt is no fault and keeps the normal colour.
  ShowAsFault(fStatus, !outcome->Compiled && !outcome->Empty());
}

void TComparePane::Clear() {
  fOutcome.reset();
  fResult->SetText({});
  fShowRow->setEnabled(false);
}

// outcome must not be null, as it is read at once; Clear is the way to show none.
void TComparePane::SetOutcome(std::shared_ptr<const TCompareOutcome> outcome) {
  fOutcome = std::move(outcome);
  fResult->SetText(fOutcome->Text);
  fShowRow->setEnabled(fOutcome->Row.has_value());
}

void TComparePane::SetBusy(bool busy) { fCompare->setEnabled(!busy); }

TClassifyPane::TClassifyPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ClassifyPane"));
  fHint = new QLabel(
      QStringLiteral(
          "Analyse > Classify (Ctrl+L) says whether the expression is a tautology (True under every "
          "assignment), a contradiction (False under every one) or satisfiable, with an assignment "
          "that makes it True and one that makes it False."),
      this);
  fHint->setWordWrap(true);
  fResult = new TLongTextView(QStringLiteral("Classification"), this);
  fResult->setObjectName(QStringLiteral("ClassifyResult"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fHint);
  layout->addWidget(fResult, 1);
}

void TClassifyPane::SetText(const QString& text) { fResult->SetText(text); }
void TClassifyPane::Clear() { fResult->SetText({}); }
