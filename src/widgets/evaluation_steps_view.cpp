/*
 * Turns an evaluation trace into a three-column table and paints its expressions so that very long
 * ones stay quick to show. SetTrace hands the trace to the model, which decodes every expression
 * once and resets, and then fits the columns to the new text. When a cell is painted, the delegate
 * asks the model for the text and, through two extra roles, for the range to highlight. Column
 * widths depend on both the font and the trace, so a change of either runs FitColumns again.
 */
#include "evaluation_steps_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "ansi_text.h"
#include "fonts.h"

// The rows of a trace: one per step, the expression before it, and the one the steps end in.
class TEvaluationStepsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Keeps the trace whatever its status, but fills fExpressions only for a DONE one. The row count
  // comes from fExpressions, so any other trace shows no rows while Trace() still returns it.
  void SetTrace(TEvaluationTrace trace) {
    beginResetModel();
    fTrace = std::move(trace);
    fExpressions.clear();
    if (fTrace.Status == TTraceStatus::DONE) {
      // One more than the steps, for the starting expression: 3 steps give 4 rows, and a DONE
      // trace without steps still gives one.
      fExpressions.reserve(static_cast<qsizetype>(fTrace.Steps.size()) + 1);
      fExpressions.push_back(DecodeWindows1252(fTrace.Start));
      for (const TEvaluationStep& step : fTrace.Steps)
        fExpressions.push_back(DecodeWindows1252(step.Expression));
    }
    endResetModel();
  }
  const TEvaluationTrace& Trace() const { return fTrace; }
  // The longest expression, the first.
  QString Longest() const { return fExpressions.isEmpty() ? QString() : fExpressions.front(); }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(fExpressions.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

  QVariant data(const QModelIndex& index, int role) const override {
    // The bound is the number of expressions, not of steps: a trace that is not DONE may hold
    // steps, yet has no expression to index.
    if (!index.isValid() || index.row() >= rowCount({})) return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    // The last row has an expression but no step. With 3 steps, rows 0 to 2 are steps and row 3
    // would index past the end of fTrace.Steps, so each use of a step below depends on this test.
    const bool isStep = row < fTrace.Steps.size();
    switch (role) {
      case Qt::DisplayRole:
        switch (index.column()) {
          case TEvaluationStepsView::STEP:
            return isStep ? QString::number(index.row() + 1) : QString();
          case TEvaluationStepsView::EXPRESSION:
            return fExpressions[index.row()];
          case TEvaluationStepsView::VALUE:
            return isStep ? QString::fromLatin1(fTrace.Steps[row].Value ? "TRUE" : "FALSE") : QString();
        }
        return {};
      case Qt::ToolTipRole:
        if (index.column() != TEvaluationStepsView::EXPRESSION || !isStep) return {};
        return DecodeWindows1252(fTrace.Steps[row].Part) + QStringLiteral("  =>  ") +
               QString::fromLatin1(fTrace.Steps[row].Value ? "TRUE" : "FALSE");
      case Qt::TextAlignmentRole:
        return index.column() == TEvaluationStepsView::STEP ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
      case TEvaluationStepsView::kPartStartRole:
        return isStep ? fTrace.Steps[row].PartStart : 0;
      case TEvaluationStepsView::kPartLengthRole:
        // The size in bytes serves as a count of characters because Windows-1252 has one byte per
        // character.
        return isStep ? static_cast<int>(fTrace.Steps[row].Part.size()) : 0;
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kNames[] = {"Step", "Expression", "Value"};
    return section >= 0 && section < 3 ? QString::fromLatin1(kNames[section]) : QVariant();
  }

 private:
  TEvaluationTrace fTrace;
  QStringList fExpressions;  // before each step, then the last
};

namespace {

// Draws an expression with the part its step reduces on a coloured ground.
class TPartDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Lets the style draw an empty cell, then draws the text over it in up to three pieces: before
  // the part, the part on its ground, and after it. A row without a part comes out as one piece.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    // The cell's ground, selection and focus as the style draws them, without the text.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const int start = index.data(TEvaluationStepsView::kPartStartRole).toInt();
    const int length = index.data(TEvaluationStepsView::kPartLengthRole).toInt();
    const QFontMetrics metrics(option.font);
    // The 4 pixels on each side come out of the 16 that FitColumns adds to the text's width.
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    // The part of the cell in sight: the cell of a long expression is far wider than the view.
    QRect clip = option.rect;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
      clip &= view->viewport()->rect();
    painter->setClipRect(clip);
    painter->setFont(option.font);
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();

    // The characters in sight, when every character is as wide as the next: an expression of tens
    // of thousands of characters is drawn a screenful at a time.
    const QFontMetricsF exact(option.font);
    const qreal advance = exact.horizontalAdvance(QLatin1Char('M'));
    // The font's own claim is not enough: the not sign may come from a fallback font of another
    // width. The six characters of the sample must measure six advances, or positions found by
    // multiplication would drift along the text.
    const bool fixedPitch = QFontInfo(option.font).fixedPitch() && advance > 0 &&
                            qAbs(exact.horizontalAdvance(QStringLiteral("\u00AC(TRUE")) - 6 * advance) < 0.01;
    qsizetype first = 0;
    qsizetype end = text.size();
    if (fixedPitch) {
      // One character is added on either side for those cut by the edge. With an advance of 8,
      // area.left() at -792 and a clip from 0 to 399, first is 99 - 1 = 98 and end is 148 + 2 =
      // 150. The clamp covers a cell not scrolled, where the result is negative.
      first = std::clamp<qsizetype>(static_cast<qsizetype>((clip.left() - area.left()) / advance) - 1, 0,
                                    text.size());
      end = std::clamp<qsizetype>(static_cast<qsizetype>((clip.right() - area.left()) / advance) + 2, first,
                                  text.size());
    }
    // Without a fixed pitch the whole text before the position is measured, which is slower but
    // right for any font.
    const auto xOf = [&](qsizetype at) {
      return area.left() +
             (fixedPitch ? static_cast<qreal>(at) * advance : exact.horizontalAdvance(text.left(at)));
    };
    // Draws the characters of from .. to that are in sight.
    const auto draw = [&](qsizetype from, qsizetype to, const QColor& colour) {
      from = std::max(from, first);
      to = std::min(to, end);
      if (from >= to) return;
      painter->setPen(colour);
      painter->drawText(QPointF(xOf(from), baseline), text.mid(from, to - from));
    };
    // Clamping keeps both ends inside the text and in order, so the three pieces meet without gap
    // or overlap: start 3 and length 5 in 20 characters give 0 to 3, 3 to 8 and 8 to 20.
    const qsizetype partStart = std::clamp<qsizetype>(start, 0, text.size());
    const qsizetype partEnd = std::clamp<qsizetype>(partStart + length, partStart, text.size());
    draw(0, partStart, ink);
    if (partEnd > partStart) {
      const QRectF ground(xOf(partStart), area.top() + 1, xOf(partEnd) - xOf(partStart), area.height() - 2);
      painter->fillRect(ground, TEvaluationStepsView::PartColour());
      draw(partStart, partEnd, Qt::black);  // dark on the light ground, whatever the palette
    }
    draw(partEnd, text.size(), ink);
    painter->restore();
  }
};

}  // namespace

TEvaluationStepsView::TEvaluationStepsView(QWidget* parent)
    : QTableView(parent), fModel(new TEvaluationStepsModel(this)) {
  setObjectName(QStringLiteral("EvaluationStepsView"));
  // Set before the font and the column widths: a font change can reach FitColumns through
  // changeEvent, and widths apply only to columns that a model has supplied.
  setModel(fModel);
  // A view does not own its delegate, so the parent given here is what deletes it.
  setItemDelegateForColumn(EXPRESSION, new TPartDelegate(this));
  setFont(CourierFont(13));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  setShowGrid(false);
  setAlternatingRowColors(true);
  // Scrolling by item would jump from column to column, leaving the middle of a wide expression
  // out of reach.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  FitColumns();
}

void TEvaluationStepsView::SetTrace(TEvaluationTrace trace) {
  fModel->SetTrace(std::move(trace));
  FitColumns();
}

void TEvaluationStepsView::Clear() { SetTrace(TEvaluationTrace{}); }

const TEvaluationTrace& TEvaluationStepsView::Trace() const { return fModel->Trace(); }

QColor TEvaluationStepsView::PartColour() { return QColor(255, 214, 92); }

void TEvaluationStepsView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitColumns();
}

// Columns measured from the font, not from every row: the first expression is the longest.
void TEvaluationStepsView::FitColumns() {
  const QFontMetrics metrics(font());
  verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
  const int rows = fModel->rowCount({});
  // Row count stands in for the widest step number, with room for two digits at least: 4 rows
  // measure "10", 121 rows measure "121".
  const QString number = QString::number(std::max(rows, 10));
  setColumnWidth(STEP, std::max(metrics.horizontalAdvance(number),
                                horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Step"))) +
                           16);
  // The minimum of 160 keeps the column usable when there is no expression. VALUE gets no width
  // here, as the last section stretches over what is left.
  setColumnWidth(EXPRESSION, std::max(metrics.horizontalAdvance(fModel->Longest()), 160) + 16);
}
