// The compare pane of the workbench: a second expression beside the first.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class TExpressionEdit;
class TLiveCheck;
class TLongTextView;
struct TCheckOutcome;

// What a comparison came to: the other expression, the analysis library's sentence, and the row of
// the expression's truth table under which the two differ.
struct TCompareOutcome {
  QString Other;
  QString Text;
  std::optional<std::uint64_t> Row;
};

// The other expression, checked as the user types with the fault marked and hinted; Compare, the
// outcome, and Show in Table for the row where the two differ.
class TComparePane : public QWidget {
  Q_OBJECT

 public:
  explicit TComparePane(QWidget* parent = nullptr);

  TExpressionEdit* Other() const { return fOther; }
  TLiveCheck* Check() const { return fCheck; }
  QLabel* CheckStatus() const { return fStatus; }
  TLongTextView* Result() const { return fResult; }
  QPushButton* CompareButton() const { return fCompare; }
  QPushButton* ShowRowButton() const { return fShowRow; }

  void SetOutcome(std::shared_ptr<const TCompareOutcome> outcome);
  void Clear();
  std::shared_ptr<const TCompareOutcome> Outcome() const { return fOutcome; }
  void SetBusy(bool busy);

 signals:
  void CompareRequested();
  void ShowRowRequested(std::uint64_t row);

 private:
  void Checked(const std::shared_ptr<const TCheckOutcome>& outcome);

  TExpressionEdit* fOther = nullptr;
  TLiveCheck* fCheck = nullptr;
  QLabel* fStatus = nullptr;
  QPushButton* fCompare = nullptr;
  QPushButton* fShowRow = nullptr;
  TLongTextView* fResult = nullptr;
  std::shared_ptr<const TCompareOutcome> fOutcome;
};

// The classify pane: the class in plain words, with its witnesses and counts.
class TClassifyPane : public QWidget {
  Q_OBJECT

 public:
  explicit TClassifyPane(QWidget* parent = nullptr);

  TLongTextView* Result() const { return fResult; }
  void SetText(const QString& text);
  void Clear();

 private:
  QLabel* fHint = nullptr;
  TLongTextView* fResult = nullptr;
};

// The status line of a checked expression: the failure with its hint, or that it is well formed and
// how many variables it has, with the hint for an accepted text. what names the expression ("The
// expression").
QString CheckStatusText(const TCheckOutcome& outcome, const QString& what);

// The colour of a fault's text on colours' background: a red that reads on light and dark alike.
QColor FaultColour(const QPalette& colours);
// Shows label's text in that red when fault, in the palette's colour otherwise.
void ShowAsFault(QLabel* label, bool fault);
