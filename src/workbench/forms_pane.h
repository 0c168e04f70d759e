// The minimal-forms pane of the workbench.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "analysis.h"

class QLabel;
class QPushButton;
class TLongTextView;

// What the minimal forms of an expression came to: both forms, their text in the names as the user
// wrote them, and the minterm and maxterm lists of TermListsText (empty above the truth table's
// limit).
struct TFormsOutcome {
  TMinimalForm Sum;
  TMinimalForm Product;
  QString Minterms;
  QString Maxterms;
};

// The sum of products and the product of sums, each said to be proven minimal or not in the
// analysis library's words, with the reason when not; the minterm list beside the sum and the
// maxterm list beside the product; Copy and Use as Expression for each form.
class TFormsPane : public QWidget {
  Q_OBJECT

 public:
  explicit TFormsPane(QWidget* parent = nullptr);

  void SetForms(std::shared_ptr<const TFormsOutcome> forms);
  void Clear();
  std::shared_ptr<const TFormsOutcome> Forms() const { return fForms; }
  // The pane's lines, as File > Export the Results writes them.
  QString ResultText() const;

  TLongTextView* SumView() const { return fSumView; }
  TLongTextView* ProductView() const { return fProductView; }
  QLabel* Minterms() const { return fMinterms; }
  QLabel* Maxterms() const { return fMaxterms; }

 signals:
  // The user asked for a form to become the expression.
  void UseAsExpression(const QString& text);

 private:
  QWidget* MakeGroup(const QString& title, TLongTextView*& view, QLabel*& terms, QPushButton*& copy,
                     QPushButton*& use, const QString& copyText, const QString& useText);

  std::shared_ptr<const TFormsOutcome> fForms;
  TLongTextView* fSumView = nullptr;
  TLongTextView* fProductView = nullptr;
  QLabel* fMinterms = nullptr;
  QLabel* fMaxterms = nullptr;
  QPushButton* fCopySum = nullptr;
  QPushButton* fCopyProduct = nullptr;
  QPushButton* fUseSum = nullptr;
  QPushButton* fUseProduct = nullptr;
  QLabel* fHint = nullptr;
};

// The sentence of a form and, when it is not proven minimal, why: the analysis library's words.
QString FormLines(const TMinimalForm& form, bool productOfSums);
