/*
 * Lists the variables of the checked expression as check boxes and evaluates the expression under
 * them. The values are kept by upper-case name in fValues, apart from the list, so they outlast a
 * change of expression. A new outcome, a click and a value set from code all end in Recompute,
 * which emits ValueChanged; ItemChanged and SetAll then add Switched with the table row. Filling
 * the list is kept from looking like a click by fFilling and a signal blocker.
 */
#include "variables_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "ansi_text.h"
#include "report.h"
#include "truth_table_model.h"

namespace {

QString ItemText(const std::string& name, bool value) {
  return DecodeWindows1252(name) + QStringLiteral(" = ") + DecodeWindows1252(std::string(TableWord(value)));
}

}  // namespace

TVariablesPanel::TVariablesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Variables"));
  fValueLabel = new QLabel(this);
  fValueLabel->setObjectName(QStringLiteral("Value"));
  fValueLabel->setAccessibleName(QStringLiteral("Value of the expression"));
  QFont bold = fValueLabel->font();
  bold.setBold(true);
  fValueLabel->setFont(bold);
  fValueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fValueLabel->setWordWrap(true);  // a long line must not widen the panel
  fList = new QListWidget(this);
  fList->setObjectName(QStringLiteral("VariableList"));
  fList->setAccessibleName(QStringLiteral("Variables: checked is TRUE"));
  fList->setToolTip(QStringLiteral("Check a variable to make it TRUE (Space switches the one selected)"));
  fNote = new QLabel(this);
  fNote->setWordWrap(true);
  fNote->hide();
  fAllFalse = new QPushButton(QStringLiteral("All &FALSE"), this);
  fAllFalse->setObjectName(QStringLiteral("AllFalse"));
  fAllTrue = new QPushButton(QStringLiteral("All T&RUE"), this);
  fAllTrue->setObjectName(QStringLiteral("AllTrue"));
  auto* label = new QLabel(QStringLiteral("&Variables:"), this);
  label->setBuddy(fList);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fAllFalse);
  buttons->addWidget(fAllTrue);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fValueLabel);
  layout->addWidget(label);
  layout->addWidget(fList, 1);
  layout->addWidget(fNote);
  layout->addLayout(buttons);
  connect(fList, &QListWidget::itemChanged, this, &TVariablesPanel::ItemChanged);
  connect(fAllFalse, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(fAllTrue, &QPushButton::clicked, this, [this] { SetAll(true); });
  // Puts the panel into its state without an expression: empty list, buttons off.
  SetExpression(nullptr);
}

void TVariablesPanel::SetExpression(std::shared_ptr<const TCheckOutcome> outcome) {
  fOutcome = std::move(outcome);
  fFilling = true;
  const QSignalBlocker blocker(fList);
  fList->clear();
  const bool compiled = fOutcome && fOutcome->Compiled;
  if (compiled) {
    const std::vector<std::string>& upper = fOutcome->Compiled->Variables();
    // Only the list is capped. Values() still covers all the variables, and the note tells how
    // many are not listed.
    const std::size_t listed = std::min(upper.size(), kMostListed);
    for (std::size_t i = 0; i < listed; ++i) {
      // A name met for the first time gets an entry of FALSE here; one set under an earlier
      // expression keeps its value.
      const bool value = fValues[upper[i]];
      auto* item = new QListWidgetItem(ItemText(fOutcome->Names[i], value), fList);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(value ? Qt::Checked : Qt::Unchecked);
      // The index into Variables() and Names, by which ItemChanged finds the variable again.
      item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
    fNote->setVisible(upper.size() > listed);
    fNote->setText(QStringLiteral("%1 more not listed, taken as set before or FALSE")
                       .arg(GroupedNumber(upper.size() - listed)));
  } else {
    fNote->hide();
  }
  fFilling = false;
  fAllFalse->setEnabled(compiled && !fOutcome->Compiled->Variables().empty());
  fAllTrue->setEnabled(fAllFalse->isEnabled());
  // Comes last, as listeners to ValueChanged read Outcome() and Values(), which must already be
  // the new ones.
  Recompute();
}

std::vector<bool> TVariablesPanel::Values() const {
  std::vector<bool> values;
  if (!fOutcome || !fOutcome->Compiled) return values;
  for (const std::string& name : fOutcome->Compiled->Variables()) {
    // A lookup that adds nothing: a variable without an entry, such as one beyond the list's cap,
    // counts as FALSE.
    const auto found = fValues.find(name);
    values.push_back(found != fValues.end() && found->second);
  }
  return values;
}

void TVariablesPanel::SetValue(const std::string& name, bool value) {
  // The keys of fValues are upper-case, as Variables() gives them; a key in another case would not
  // be found again.
  fValues[UpperCase(name)] = value;
  SetExpression(fOutcome);
}

// Sets the variables beyond the list's cap too. The list is refilled rather than changed item by
// item, so there is one Recompute and one Switched for the whole change.
void TVariablesPanel::SetAll(bool value) {
  if (!fOutcome || !fOutcome->Compiled) return;
  for (const std::string& name : fOutcome->Compiled->Variables()) fValues[name] = value;
  SetExpression(fOutcome);
  EmitSwitched();
}

void TVariablesPanel::EmitSwitched() {
  const std::vector<bool> values = Values();
  // Beyond 24 variables there is no table row to point at.
  if (!fOutcome || !fOutcome->Compiled || values.size() > 24) return;
  std::uint64_t row = 0;
  // The first variable becomes the highest bit: TRUE, FALSE, TRUE goes 1, 2, 5, which is row 5.
  for (const bool value : values) row = (row << 1) | (value ? 1 : 0);
  emit Switched(row);
}

void TVariablesPanel::ItemChanged(QListWidgetItem* item) {
  if (fFilling || !fOutcome || !fOutcome->Compiled) return;
  const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
  const bool value = item->checkState() == Qt::Checked;
  fValues[fOutcome->Compiled->Variables()[index]] = value;
  {
    // Changing the text would emit itemChanged again and bring control back into this method.
    const QSignalBlocker blocker(fList);
    item->setText(ItemText(fOutcome->Names[index], value));
  }
  Recompute();
  EmitSwitched();
}

void TVariablesPanel::Recompute() {
  if (!fOutcome || fOutcome->Empty()) {
    fValue.reset();
    fValueLabel->setText(QStringLiteral("Value: no expression"));
  } else if (!fOutcome->Compiled) {
    fValue.reset();
    fValueLabel->setText(QStringLiteral("Value: none, the expression has a fault"));
  } else {
    fValue = fOutcome->Compiled->Evaluate(Values());
    fValueLabel->setText(QStringLiteral("Value: ") + QString::fromStdString(BoolToStr(*fValue)));
  }
  // Emitted even when the value comes out the same, since the steps depend on the switches and not
  // just on the result.
  emit ValueChanged();
}
