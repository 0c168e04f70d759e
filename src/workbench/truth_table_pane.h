// The truth-table pane of the workbench.
#pragma once

#include <QWidget>

#include "truth_table_panel.h"

// The table of one expression, in the workbench's words: S&how:, Copy, E&xport..., a status line
// that says what the row numbers are, and why an export failed. Cells read TRUE/FALSE or 1/0.
class TTruthTablePane : public TTruthTablePanel {
  Q_OBJECT

 public:
  explicit TTruthTablePane(QWidget* parent = nullptr);
};
