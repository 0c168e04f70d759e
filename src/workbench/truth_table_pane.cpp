#include "truth_table_pane.h"

namespace {

TTruthTablePanelLook PaneLook() {
  TTruthTablePanelLook look;
  look.FilterLabel = QStringLiteral("S&how:");
  look.FilterAccessibleName = QStringLiteral("Rows shown");
  look.CopyText = QStringLiteral("&Copy");
  look.CopyAccessibleName = QStringLiteral("Copy the selected cells");
  look.ExportText = QStringLiteral("E&xport...");
  look.ExportObjectName = QStringLiteral("ExportTable");
  look.ExportAccessibleName = QStringLiteral("Export the truth table as CSV");
  look.TableAccessibleName = QStringLiteral("Truth table: row numbers are minterm numbers");
  look.StatusObjectName = QStringLiteral("TableStatus");
  look.StatusWraps = true;
  look.NoTableText = QStringLiteral("The table of the expression shows here once it is well formed.");
  look.TableText = QStringLiteral("Row numbers are minterm numbers: the first variable is the highest bit.");
  look.WriteErrorInStatus = true;
  return look;
}

}  // namespace

TTruthTablePane::TTruthTablePane(QWidget* parent) : TTruthTablePanel(PaneLook(), parent) {
  setObjectName(QStringLiteral("TruthTablePane"));
}
