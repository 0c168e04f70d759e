// The truth-table panel as each program shows it: the truth-table window of the window program and
// the table pane of the workbench say in their own words what went wrong.
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "booleval.h"
#include "dialog_catcher.h"
#include "truth_table_pane.h"
#include "truth_table_panel.h"
#include "truth_table_view.h"
#include "truth_table_window.h"

namespace {

// The table of va ^ vb ^ ... over variables variables.
std::shared_ptr<const TTruthTableRows> XorTable(int variables) {
  std::string expression;
  for (int i = 0; i < variables; ++i)
    expression += (i ? " ^ v" : "v") + std::string(1, static_cast<char>('a' + i));
  TBooleanEvaluator evaluator;
  const std::optional<TCompiledExpression> compiled = evaluator.Compile(expression);
  return compiled ? std::make_shared<const TTruthTableRows>(*compiled) : nullptr;
}

}  // namespace

class tst_TruthTablePanel : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void failedExportSaysWhy_data();
  void failedExportSaysWhy();
  void tooManyCellsNameTheExport_data();
  void tooManyCellsNameTheExport();

 private:
  // The window ("window") or the pane ("pane") over table, shown; the panel in it.
  TTruthTablePanel* Open(const QString& program, std::shared_ptr<const TTruthTableRows> table);

  std::unique_ptr<QWidget> fHost;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_TruthTablePanel::init() { fDialogs = std::make_unique<TDialogCatcher>(); }

void tst_TruthTablePanel::cleanup() {
  fHost.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

TTruthTablePanel* tst_TruthTablePanel::Open(const QString& program,
                                            std::shared_ptr<const TTruthTableRows> table) {
  TTruthTablePanel* panel = nullptr;
  if (!table) return nullptr;
  if (program == QStringLiteral("window")) {
    auto* window = new TTruthTableWindow(nullptr, QStringLiteral("table"), std::move(table));
    window->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
    fHost.reset(window);
    panel = window->findChild<TTruthTablePanel*>();
  } else {
    auto* pane = new TTruthTablePane;
    fHost.reset(pane);
    pane->SetTable(std::move(table), {});
    panel = pane;
  }
  fHost->show();
  return panel;
}

void tst_TruthTablePanel::failedExportSaysWhy_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<bool>("inBox");  // the reason in a message box, the status line saying only that
  QTest::newRow("window") << "window" << true;
  QTest::newRow("pane") << "pane" << false;
}

// A file in a folder that is not there cannot be written; the reason is the system's.
void tst_TruthTablePanel::failedExportSaysWhy() {
  QFETCH(QString, program);
  QFETCH(bool, inBox);
  QTemporaryDir directory;
  QVERIFY(directory.isValid());
  const QString fileName = directory.filePath(QStringLiteral("missing/table.csv"));
  TTruthTablePanel* panel = Open(program, XorTable(3));
  QVERIFY(panel && panel->HasTable());

  if (inBox) fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  panel->Export(fileName, TTableFormat::CSV, false);
  QTRY_VERIFY(!panel->Busy());

  // The reason follows the name of the file.
  const QString where = fileName + QStringLiteral(": ");
  if (inBox) {
    QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
    QCOMPARE(fDialogs->Shown()[0].title, QStringLiteral("Export CSV"));
    const QString said = fDialogs->Shown()[0].text;
    QVERIFY2(said.startsWith(QStringLiteral("Cannot write ") + where) && !said.endsWith(where),
             qPrintable(said));
    QCOMPARE(panel->Status()->text(), QStringLiteral("Export failed"));
  } else {
    QCOMPARE(fDialogs->Shown().size(), std::size_t(0));
    const QString said = panel->Status()->text();
    QVERIFY2(said.startsWith(QStringLiteral("Export failed: cannot write ") + where) && !said.endsWith(where),
             qPrintable(said));
  }
}

void tst_TruthTablePanel::tooManyCellsNameTheExport_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("exportText");
  QTest::newRow("window") << "window"
                          << "Export CSV...";
  QTest::newRow("pane") << "pane"
                        << "Export...";
}

// A selection too large for the clipboard is refused at once, pointing to the export by the name of
// its button in that program.
void tst_TruthTablePanel::tooManyCellsNameTheExport() {
  QFETCH(QString, program);
  QFETCH(QString, exportText);
  TTruthTablePanel* panel = Open(program, XorTable(18));  // 2^18 rows of 19 columns
  QVERIFY(panel && panel->HasTable());
  panel->View()->SelectAll();

  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  panel->Copy();
  QVERIFY(!panel->Busy());
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QCOMPARE(fDialogs->Shown()[0].text,
           QStringLiteral("Too many cells to copy: 4,980,736 (at most 4,194,304). ") + exportText +
               QStringLiteral(" writes the whole table to a file."));
}

QTEST_MAIN(tst_TruthTablePanel)
#include "truth_table_panel_test.moc"
