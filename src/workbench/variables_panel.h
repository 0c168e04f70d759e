// The variables of the expression, each with a TRUE/FALSE switch, and its value under them.
#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live_check.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Lists every variable as first spelled with a check box (checked: TRUE) and shows the value of the
// expression under the values set, live. A value set stays with its name (letter case aside) while
// the expression changes.
class TVariablesPanel : public QWidget {
  Q_OBJECT

 public:
  // The most variables listed; an expression with more is evaluated with the rest FALSE.
  static constexpr std::size_t kMostListed = 2000;

  explicit TVariablesPanel(QWidget* parent = nullptr);

  // Shows the variables and the value of outcome's expression, or, for text that failed, that
  // there is no value.
  void SetExpression(std::shared_ptr<const TCheckOutcome> outcome);
  // Sets the variable named name (any letter case) to value.
  void SetValue(const std::string& name, bool value);
  // Every variable TRUE or FALSE.
  void SetAll(bool value);
  // The checked expression shown, nullptr before the first.
  std::shared_ptr<const TCheckOutcome> Outcome() const { return fOutcome; }
  // The value of the expression under the values set; nothing for text that failed.
  std::optional<bool> Value() const { return fValue; }
  // The value of each variable of the expression, in Variables() order.
  std::vector<bool> Values() const;
  QListWidget* List() const { return fList; }
  QLabel* ValueLabel() const { return fValueLabel; }

 signals:
  void ValueChanged();
  // The user switched a variable (or all): the values are those of row of the expression's truth
  // table, when it has one (at most 24 variables).
  void Switched(std::uint64_t row);

 private:
  void ItemChanged(QListWidgetItem* item);
  void Recompute();
  void EmitSwitched();

  std::shared_ptr<const TCheckOutcome> fOutcome;
  std::map<std::string, bool> fValues;  // by upper-case name, kept across expressions
  std::optional<bool> fValue;
  QListWidget* fList = nullptr;
  QLabel* fValueLabel = nullptr;
  QLabel* fNote = nullptr;
  QPushButton* fAllFalse = nullptr;
  QPushButton* fAllTrue = nullptr;
  bool fFilling = false;
};
