// A read-only list of the steps of one evaluation, the part each step reduces highlighted.
#pragma once

#include <QTableView>

#include "booleval_steps.h"

class TEvaluationStepsModel;

// Shows a trace (TSteppedEvaluator::Trace) as a table: a row per step with its number, the
// expression before the step with the part it reduces highlighted, and the value the part takes;
// then a last row with the expression the steps end in. The expression column is as wide as the
// longest expression, in a monospaced font, and scrolls sideways. Nothing can be edited; a row can
// be selected.
class TEvaluationStepsView : public QTableView {
  Q_OBJECT

 public:
  // The model's roles beside Qt's: where the highlighted part of a row's expression begins and how
  // many characters it has (0 for the last row, which has none).
  static constexpr int kPartStartRole = Qt::UserRole + 1;
  static constexpr int kPartLengthRole = Qt::UserRole + 2;
  enum TColumn { STEP = 0, EXPRESSION = 1, VALUE = 2 };

  explicit TEvaluationStepsView(QWidget* parent = nullptr);

  // Shows trace; one that is not DONE leaves the view empty.
  void SetTrace(TEvaluationTrace trace);
  void Clear();
  const TEvaluationTrace& Trace() const;

  // The colour behind the part reduced.
  static QColor PartColour();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FitColumns();

  TEvaluationStepsModel* fModel;
};
