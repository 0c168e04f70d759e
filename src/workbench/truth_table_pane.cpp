/*
 * Gives the shared truth-table panel the texts, object names and options of the workbench; the
 * behaviour is the base class's.
 */
#include "truth_table_pane.h"

namespace {

// The designated initialisers must stay in the order in which the struct declares its fields, or
// this does not compile. An ampersand marks the letter that works with Alt.
TTruthTablePanelLook PaneLook() {
  return {
      .FilterLabel = QStringLiteral("S&how:"),
      .FilterAccessibleName = QStringLiteral("Rows shown"),
      .CopyText = QStringLiteral("&Copy"),
      .CopyAccessibleName = QStringLiteral("Copy the selected cells"),
      .ExportText = QStringLiteral("E&xport..."),
      .ExportObjectName = QStringLiteral("ExportTable"),
      .ExportAccessibleName = QStringLiteral("Export the truth table as CSV"),
      .TableAccessibleName = QStringLiteral("Truth table: row numbers are minterm numbers"),
      .StatusObjectName = QStringLiteral("TableStatus"),
      .StatusWraps = true,
      .NoTableText = QStringLiteral("The table of the expression shows here once it is well formed."),
      .TableText = QStringLiteral("Row numbers are minterm numbers: the first variable is the highest bit."),
      .WriteErrorInStatus = true};
}

}  // namespace

TTruthTablePane::TTruthTablePane(QWidget* parent) : TTruthTablePanel(PaneLook(), parent) {
  setObjectName(QStringLiteral("TruthTablePane"));
}
