/*
 * Builds the main window and ties one expression field to its results. The live check hands its
 * outcome to Checked, which updates the status line, the switches and the truth table and empties
 * the other panes when the text has changed. The longer analyses check the text, record it in the
 * history and go through Run as a background job; the result is stored in the history entry and
 * shown if the field still holds that text. Sessions are read into and saved from the same
 * history, whose entries match the list's rows one to one.
 */
#include "workbench_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <algorithm>
#include <limits>

#include "ansi_text.h"
#include "background_job.h"
#include "compare_pane.h"
#include "exception_display.h"
#include "expression_edit.h"
#include "forms_pane.h"
#include "kmap.h"
#include "kmap_pane.h"
#include "live_check.h"
#include "long_text_view.h"
#include "report.h"
#include "session_file.h"
#include "steps_pane.h"
#include "tarnivel_version.h"
#include "truth_table_model.h"
#include "truth_table_pane.h"
#include "truth_table_view.h"
#include "variables_panel.h"

namespace {

QString Text(const std::string& bytes) { return DecodeWindows1252(bytes); }

// The expression as a history item shows it: its controls as symbols, cut when long.
QString HistoryItemText(const QString& expression) {
  constexpr qsizetype kMost = 200;
  // One character more than will be shown is taken: enough to tell that the text is too long,
  // without converting the rest of a huge one.
  const QString shown = Shown(expression.left(kMost + 1));
  return shown.size() > kMost ? shown.left(kMost) + QStringLiteral("\u2026") : shown;
}

const QString kTitle = QStringLiteral("Tarnivel Workbench");

}  // namespace

// Nine tenths of the screen's free area, up to 1280 by 860: 1024 by 768 gives 921 by 691, and 1920
// by 1080 gives the full 1280 by 860.
QSize OpeningSize(const QSize& available) {
  return {std::min(available.width() * 9 / 10, 1280), std::min(available.height() * 9 / 10, 860)};
}

// The order matters. The variables panel exists before the steps pane that reads it, the actions
// before the menus and the toolbar that look them up by name, and the docks and the toolbar before
// restoreState places them. The first check comes near the end, when every pane it fills is there.
TWorkbenchWindow::TWorkbenchWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Workbench"));
  setWindowTitle(kTitle);

  // The expression, above the results.
  fEditor = new TExpressionEdit(this);
  fEditor->setObjectName(QStringLiteral("Expression"));
  fEditor->setMaxLength(std::numeric_limits<int>::max());  // as the window program's field
  fEditor->setAccessibleName(QStringLiteral("Expression"));
  fEditor->setPlaceholderText(QStringLiteral("Type an expression, e.g. \u00AC(door & window) ^ alarm"));
  fEditor->setToolTip(
      QStringLiteral("TRUE, FALSE, names of letters, \u00AC (NOT, Ctrl+Shift+N), & (AND), ^ (OR) "
                     "and brackets; checked as you type"));
  QFont editorFont = fEditor->font();
  editorFont.setPointSizeF(editorFont.pointSizeF() * 1.25);
  fEditor->setFont(editorFont);
  auto* editorLabel = new QLabel(QStringLiteral("E&xpression:"), this);
  editorLabel->setBuddy(fEditor);
  fCheck = new TLiveCheck(fEditor, this);
  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("CheckStatus"));
  fStatus->setAccessibleName(QStringLiteral("Check of the expression"));
  fStatus->setTextFormat(Qt::PlainText);
  // A long message must not hold the window at its own width; the whole text is in the tooltip
  // that Checked sets.
  fStatus->setMinimumWidth(1);

  // The results.
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("Results"));
  fTabs->setAccessibleName(QStringLiteral("Results"));
  fTablePane = new TTruthTablePane(fTabs);
  fFormsPane = new TFormsPane(fTabs);
  fComparePane = new TComparePane(fTabs);
  fClassifyPane = new TClassifyPane(fTabs);
  fMapPane = new TKarnaughMapPane(fTabs);
  AddPane(fTablePane, QStringLiteral("&1 Truth Table"));
  AddPane(fFormsPane, QStringLiteral("&2 Minimal Forms"));
  AddPane(fComparePane, QStringLiteral("&3 Compare"));
  AddPane(fClassifyPane, QStringLiteral("&4 Classify"));
  AddPane(fMapPane, QStringLiteral("&5 Karnaugh Map"));

  auto* central = new QWidget(this);
  auto* editorRow = new QHBoxLayout;
  editorRow->addWidget(editorLabel);
  editorRow->addWidget(fEditor, 1);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(editorRow);
  layout->addWidget(fTabs, 1);
  setCentralWidget(central);
  statusBar()->addWidget(fStatus, 1);

  // The variables at the right, the history at the left.
  fVariables = new TVariablesPanel(this);
  auto* variablesDock = new QDockWidget(QStringLiteral("Variables"), this);
  // saveState and restoreState know docks and toolbars by their object names, so a changed name
  // loses the place a user has given the dock.
  variablesDock->setObjectName(QStringLiteral("VariablesDock"));
  variablesDock->setWidget(fVariables);
  variablesDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::RightDockWidgetArea, variablesDock);
  // The steps follow the switches, as the panel's value does.
  fStepsPane = new TStepsPane(fVariables, fTabs);
  AddPane(fStepsPane, QStringLiteral("&6 Steps"));
  fHistoryList = new QListWidget(this);
  fHistoryList->setObjectName(QStringLiteral("HistoryList"));
  fHistoryList->setAccessibleName(QStringLiteral("History"));
  fHistoryList->setToolTip(QStringLiteral("Every expression analysed; select one to bring it back"));
  auto* historyDock = new QDockWidget(QStringLiteral("History"), this);
  historyDock->setObjectName(QStringLiteral("HistoryDock"));
  historyDock->setWidget(fHistoryList);
  historyDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::LeftDockWidgetArea, historyDock);

  fJob = new TBackgroundJob(this, kTitle);
  fJob->SetDialogCoversDone(true);

  BuildActions();
  BuildMenus();
  BuildToolBar();

  // Checked has two overloads; the one with an argument takes the outcome, the other is the
  // commands' own check.
  connect(fCheck, &TLiveCheck::Checked, this,
          qOverload<const std::shared_ptr<const TCheckOutcome>&>(&TWorkbenchWindow::Checked));
  connect(fEditor, &QLineEdit::returnPressed, this, &TWorkbenchWindow::Evaluate);
  // A form taken over goes the way of any new text through SetExpression, so it is checked and the
  // panes of the old one are emptied.
  connect(fFormsPane, &TFormsPane::UseAsExpression, this, [this](const QString& text) {
    SetExpression(text);
    fEditor->setFocus();
  });
  connect(fComparePane, &TComparePane::CompareRequested, this, &TWorkbenchWindow::Compare);
  connect(fComparePane, &TComparePane::ShowRowRequested, this, [this](std::uint64_t row) {
    ShowPane(fTablePane);
    fTablePane->ShowRow(row);
    fTablePane->View()->setFocus();
  });
  // The row of the values switched is marked in the table.
  connect(fVariables, &TVariablesPanel::Switched, fTablePane, &TTruthTablePane::MarkRow);
  // Fires for changes made by code as well as by the user, which is why other methods block the
  // list's signals when they merely move the mark.
  connect(fHistoryList, &QListWidget::currentRowChanged, this, &TWorkbenchWindow::ShowHistoryEntry);
  // Remembers which of the two expression fields had the focus last, so that FocusedField still
  // finds it after a list or a button has taken the focus. The connection is kept because the
  // destructor has to cut it.
  fFocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == fEditor || now == fComparePane->Other()) fLastField = static_cast<TExpressionEdit*>(now);
  });

  QSettings settings;
  // Fails when nothing has been stored yet, as on a first start; the window then takes its opening
  // size in the middle of the screen.
  if (!restoreGeometry(settings.value(QStringLiteral("workbench/geometry")).toByteArray())) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(OpeningSize(available.size()));
    move(available.center() - rect().center());
  }
  // The default layout below is for a first start. It depends on the window's width, so the
  // geometry has to be settled before it.
  if (!restoreState(settings.value(QStringLiteral("workbench/state")).toByteArray())) {
    if (width() < 1000) {
      // A narrow window (a small screen, or a large scale): the history and the variables share one
      // side, in tabs, and leave the results the room.
      tabifyDockWidget(variablesDock, historyDock);
      variablesDock->raise();
      resizeDocks({variablesDock}, {width() / 4}, Qt::Horizontal);
    } else {
      // The side panels take a fifth of the width each, the results the rest.
      resizeDocks({historyDock, variablesDock}, {width() / 5, width() / 5}, Qt::Horizontal);
    }
  }
  // Needs the actions and the table pane, both built by now: it checks the menu entry and tells
  // the table.
  SetDigits(settings.value(QStringLiteral("workbench/digits"), false).toBool());
  // The field starts empty and nothing has been typed, so this first check gives the status line,
  // the switches and the table their opening state.
  Checked(fCheck->CheckNow());
  fEditor->setFocus();
}

// The focus moves and the lists empty as the controls go, after this object's own part has gone:
// nothing of that may reach it.
TWorkbenchWindow::~TWorkbenchWindow() {
  disconnect(fFocusConnection);
  fHistoryList->disconnect(this);
  fVariables->disconnect(this);
  fCheck->disconnect(this);
  // Deleted here, while the members that its completion handler uses still exist.
  delete fJob;
}

// Each pane scrolls inside its tab once the window is smaller than the pane would like, so that no
// pane holds the window larger than its screen.
int TWorkbenchWindow::AddPane(QWidget* pane, const QString& title) {
  QString name = title;
  // The tab's title keeps its ampersand for the Alt key; the accessible name goes without: "&1
  // Truth Table" is read as "1 Truth Table".
  pane->setAccessibleName(name.remove(QLatin1Char('&')));
  auto* area = new QScrollArea(fTabs);
  area->setObjectName(pane->objectName() + QStringLiteral("Area"));
  area->setFrameShape(QFrame::NoFrame);
  // Lets the pane grow with the tab; otherwise it would stay at its own size in a larger window.
  area->setWidgetResizable(true);
  area->setWidget(pane);
  area->setFocusPolicy(Qt::NoFocus);
  return fTabs->addTab(area, title);
}

// The tabs hold scroll areas, not the panes themselves, so the pane is looked for inside each
// area. A widget that is in no tab changes nothing.
void TWorkbenchWindow::ShowPane(QWidget* pane) {
  for (int index = 0; index < fTabs->count(); ++index) {
    if (auto* area = qobject_cast<QScrollArea*>(fTabs->widget(index)); area && area->widget() == pane)
      fTabs->setCurrentIndex(index);
  }
}

QWidget* TWorkbenchWindow::CurrentPane() const {
  auto* area = qobject_cast<QScrollArea*>(fTabs->currentWidget());
  return area ? area->widget() : nullptr;
}

// Creates the commands, each under an object name. BuildMenus, BuildToolBar, UpdateActions and
// SetDigits find them by that name and use the result without a test, so a name changed here has
// to change there too.
void TWorkbenchWindow::BuildActions() {
  // Each action belongs to the window, so that its shortcut works wherever the focus is in it.
  const auto add = [this](const char* name, const QString& text, const QKeySequence& keys, auto slot) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // An exception must not pass through Qt's event loop, so whatever a command throws as a
    // std::exception ends here in a message. Errors in background work take another way, through
    // Run.
    connect(action, &QAction::triggered, this, [this, slot] {
      try {
        slot();
      } catch (const std::exception& error) {
        ShowException(this, error.what());
      }
    });
    addAction(action);
    return action;
  };
  add("New", QStringLiteral("&New"), QKeySequence::New, [this] { NewSession(); });
  add("Open", QStringLiteral("&Open..."), QKeySequence::Open, [this] { Open(); });
  add("Save", QStringLiteral("&Save"), QKeySequence::Save, [this] { Save(); });
  add("SaveAs", QStringLiteral("Save &As..."), QKeySequence::SaveAs, [this] { SaveAs(); });
  add("ExportCsv", QStringLiteral("Export the Truth Table as &CSV..."), QKeySequence(), [this] {
    // Without a table yet, the command first checks the expression and builds one, as Truth Table
    // does.
    if (!fTablePane->HasTable()) TruthTable();
    fTablePane->ExportInteractively(TTableFormat::CSV);
  });
  add("ExportMarkdown", QStringLiteral("Export the Truth Table as &Markdown..."), QKeySequence(), [this] {
    if (!fTablePane->HasTable()) TruthTable();
    fTablePane->ExportInteractively(TTableFormat::MARKDOWN);
  });
  add("ExportResults", QStringLiteral("&Export the Results as Text..."), QKeySequence(),
      [this] { ExportResults(); });
  // Where the platform names no key for Quit, Ctrl+Q, as desktops do.
  add("Quit", QStringLiteral("&Quit"),
      QKeySequence(QKeySequence::Quit).isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Q"))
                                                 : QKeySequence(QKeySequence::Quit),
      [this] { close(); });

  add("Undo", QStringLiteral("&Undo"), QKeySequence::Undo, [this] { FocusedField()->undo(); });
  add("Redo", QStringLiteral("&Redo"), QKeySequence::Redo, [this] { FocusedField()->redo(); });
  add("Cut", QStringLiteral("Cu&t"), QKeySequence::Cut, [this] { FocusedField()->cut(); });
  add("Copy", QStringLiteral("&Copy"), QKeySequence::Copy, [this] {
    // The window's shortcut takes Ctrl+C before the table sees it, so the table's own copying is
    // called from here when it has the focus.
    if (QApplication::focusWidget() == fTablePane->View())
      fTablePane->Copy();
    else
      FocusedField()->copy();
  });
  // The field's own Paste, which takes a line break as a blank.
  add("Paste", QStringLiteral("&Paste"), QKeySequence::Paste, [this] {
    TExpressionEdit* field = FocusedField();
    field->setFocus(Qt::OtherFocusReason);
    // The key press is sent straight to the field, so the field's own key handling does the
    // pasting.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(field, &paste);
  });
  add("InsertNot", QStringLiteral("&Insert \u00AC"), QKeySequence(QStringLiteral("Ctrl+Shift+N")),
      [this] { InsertText(QString(QChar(0x00AC))); });
  add("SelectAll", QStringLiteral("Select &All"), QKeySequence::SelectAll,
      [this] { FocusedField()->selectAll(); });

  add("Evaluate", QStringLiteral("&Evaluate"), QKeySequence(QStringLiteral("F5")), [this] { Evaluate(); });
  add("TruthTable", QStringLiteral("&Truth Table"), QKeySequence(QStringLiteral("Ctrl+T")),
      [this] { TruthTable(); });
  add("MinimalForms", QStringLiteral("&Minimal Forms"), QKeySequence(QStringLiteral("Ctrl+M")),
      [this] { MinimalForms(); });
  add("CompareWith", QStringLiteral("&Compare With..."), QKeySequence(QStringLiteral("Ctrl+Shift+E")),
      [this] { CompareWith(); });
  add("Classify", QStringLiteral("C&lassify"), QKeySequence(QStringLiteral("Ctrl+L")),
      [this] { Classify(); });
  // The window program's keys for the same two commands; Ctrl+K is the field's own on X11.
  add("KarnaughMap", QStringLiteral("&Karnaugh Map"), QKeySequence(QStringLiteral("Ctrl+Shift+K")),
      [this] { KarnaughMap(); });
  add("StepByStep", QStringLiteral("Evaluate &Step by Step"), QKeySequence(QStringLiteral("Ctrl+Shift+V")),
      [this] { StepByStep(); });

  auto* words = add("ShowWords", QStringLiteral("Truth Values as &TRUE/FALSE"), QKeySequence(),
                    [this] { SetDigits(false); });
  auto* digits =
      add("ShowDigits", QStringLiteral("Truth Values as &1/0"), QKeySequence(), [this] { SetDigits(true); });
  // An action group is exclusive by default: checking one of the two unchecks the other.
  auto* group = new QActionGroup(this);
  for (QAction* action : {words, digits}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  // setChecked does not emit triggered, so SetDigits does not run here and the stored setting,
  // read later in the constructor, is not overwritten.
  words->setChecked(true);

  add("Language", QStringLiteral("The Expression &Language"), QKeySequence::HelpContents,
      [this] { ShowLanguage(); });
  add("Shortcuts", QStringLiteral("&Keyboard Shortcuts"), QKeySequence(), [this] { ShowShortcuts(); });
  add("About", QStringLiteral("&About Tarnivel Workbench"), QKeySequence(), [this] { ShowAbout(); });
}

void TWorkbenchWindow::BuildMenus() {
  const auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
  const auto fill = [&](const QString& title, std::initializer_list<const char*> names) {
    QMenu* menu = menuBar()->addMenu(title);
    // A null name in the list stands for a separator.
    for (const char* name : names) {
      if (name == nullptr)
        menu->addSeparator();
      else
        menu->addAction(action(name));
    }
    return menu;
  };
  fill(QStringLiteral("&File"), {"New", "Open", "Save", "SaveAs", nullptr, "ExportCsv", "ExportMarkdown",
                                 "ExportResults", nullptr, "Quit"})
      ->setObjectName(QStringLiteral("FileMenu"));
  fill(QStringLiteral("&Edit"),
       {"Undo", "Redo", nullptr, "Cut", "Copy", "Paste", nullptr, "InsertNot", "SelectAll"})
      ->setObjectName(QStringLiteral("EditMenu"));
  fill(QStringLiteral("&Analyse"),
       {"Evaluate", "TruthTable", "MinimalForms", "CompareWith", "Classify", "KarnaughMap", "StepByStep"})
      ->setObjectName(QStringLiteral("AnalyseMenu"));
  fill(QStringLiteral("&View"), {"ShowWords", "ShowDigits"})->setObjectName(QStringLiteral("ViewMenu"));
  fill(QStringLiteral("&Help"), {"Language", "Shortcuts", nullptr, "About"})
      ->setObjectName(QStringLiteral("HelpMenu"));
}

void TWorkbenchWindow::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Operators and analyses"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setMovable(false);
  // In an action's text a single ampersand marks a shortcut letter, so AND is written with two to
  // show one.
  const struct {
    const char* name;
    QString text;
    QString help;
  } operators[] = {
      {"InsertNotSign", QStringLiteral("\u00AC"), QStringLiteral("NOT (Ctrl+Shift+N)")},
      {"InsertAnd", QStringLiteral("&&"), QStringLiteral("AND")},
      {"InsertOr", QStringLiteral("^"), QStringLiteral("OR")},
      {"InsertOpen", QStringLiteral("("), QStringLiteral("Opening bracket")},
      {"InsertClose", QStringLiteral(")"), QStringLiteral("Closing bracket")},
      {"InsertTrue", QStringLiteral("TRUE"), QStringLiteral("The constant TRUE")},
      {"InsertFalse", QStringLiteral("FALSE"), QStringLiteral("The constant FALSE")},
  };
  for (const auto& op : operators) {
    QString inserted = op.text;
    // Turns the label back into what is typed: "&&" on the button inserts "&".
    inserted.replace(QStringLiteral("&&"), QStringLiteral("&"));
    QAction* action = bar->addAction(op.text, this, [this, inserted] { InsertText(inserted); });
    action->setObjectName(QLatin1String(op.name));
    action->setToolTip(QStringLiteral("Insert %1: %2").arg(inserted, op.help));
    // The button shows just a sign, so its accessible name says in words what it inserts.
    bar->widgetForAction(action)->setAccessibleName(QStringLiteral("Insert ") + op.help);
  }
  bar->addSeparator();
  for (const char* name :
       {"Evaluate", "TruthTable", "MinimalForms", "CompareWith", "Classify", "KarnaughMap", "StepByStep"}) {
    // The same action objects as in the menus: when UpdateActions disables one, its menu entry and
    // its button go grey together.
    QAction* action = findChild<QAction*>(QLatin1String(name));
    bar->addAction(action);
    QString text = action->text();
    bar->widgetForAction(action)->setAccessibleName(text.remove(QLatin1Char('&')));
  }
}

// The field that editing commands act on: the one with the focus, else the one that had it last,
// else the main expression.
TExpressionEdit* TWorkbenchWindow::FocusedField() const {
  if (QApplication::focusWidget() == fComparePane->Other()) return fComparePane->Other();
  if (QApplication::focusWidget() == fEditor) return fEditor;
  return fLastField ? fLastField.data() : fEditor;
}

void TWorkbenchWindow::InsertText(const QString& text) {
  TExpressionEdit* field = FocusedField();
  // Not the shortcut's focus reason: that would select the whole text, which the insert would replace.
  field->setFocus(Qt::OtherFocusReason);
  // insert replaces a selection the user has made and otherwise adds at the cursor.
  field->insert(text);
}

// A long text is checked on the check's own thread, as typed text is.
void TWorkbenchWindow::SetExpression(const QString& text) {
  fEditor->setText(text);
  // Short text is checked here, so the status, the switches and the table are up to date when this
  // returns. For longer text they follow later, when the check reports.
  if (text.size() <= TLiveCheck::kThreadAbove) Checked(fCheck->CheckNow());
}

// Brings the window into line with a checked text. It can be called more than once for the same
// text, so two marks guard the costly parts: fShownFor for the panes of results, fTableFor for the
// table.
void TWorkbenchWindow::Checked(const std::shared_ptr<const TCheckOutcome>& outcome) {
  fStatus->setText(CheckStatusText(*outcome, QStringLiteral("The expression")));
  fStatus->setToolTip(fStatus->text());
  // An empty field is no fault and is not coloured as one.
  ShowAsFault(fStatus, !outcome->Compiled && !outcome->Empty());
  fVariables->SetExpression(outcome);
  if (outcome->Text != fShownFor) {
    // The results of another expression go.
    fShownFor = outcome->Text;
    fFormsPane->Clear();
    fComparePane->Clear();
    fClassifyPane->Clear();
    fMapPane->Clear();
  }
  // With the same text as before, the table already shown is left as it is.
  if (outcome->Text == fTableFor) return;
  // The truth table, which costs nothing until its rows are read, comes at once.
  fTableFor = outcome->Text;
  if (outcome->Compiled)
    fTablePane->SetTable(std::make_shared<const TTruthTableRows>(*outcome->Compiled), outcome->Names);
  else
    fTablePane->Clear();
}

// The check every analysis command starts with. It gives the compiled outcome or, after selecting
// the place of the failure in the field, nullptr, on which the commands go no further.
std::shared_ptr<const TCheckOutcome> TWorkbenchWindow::Checked() {
  std::shared_ptr<const TCheckOutcome> outcome = fCheck->CheckNow();
  if (!outcome->Compiled) {
    fEditor->SelectFailure(outcome->ErrorPos);
    return nullptr;
  }
  return outcome;
}

// Finds or adds the history entry for a well-formed expression and makes it the current one. The
// same text recorded twice gives one entry; a faulty line read from a file is not reused. Callers
// use the returned reference at once, in the same statement, to attach a result.
THistoryEntry& TWorkbenchWindow::Record(const QString& expression) {
  const auto found = std::find_if(fHistory.begin(), fHistory.end(), [&](const THistoryEntry& entry) {
    return entry.Expression == expression && entry.Failure.isEmpty();
  });
  if (found != fHistory.end()) {
    fCurrent = static_cast<int>(found - fHistory.begin());
  } else {
    THistoryEntry entry;
    entry.Expression = expression;
    fHistory.push_back(entry);
    AddHistoryItem(fHistory.back());
    fCurrent = static_cast<int>(fHistory.size()) - 1;
    // Set for new entries only: the session file holds the expressions and not their results, so a
    // result added to a known entry leaves nothing to save.
    fUnsaved = true;
  }
  // Without this the row change would run ShowHistoryEntry, which sets the field and refills the
  // panes from the entry.
  const QSignalBlocker blocker(fHistoryList);
  fHistoryList->setCurrentRow(fCurrent);
  return fHistory[static_cast<std::size_t>(fCurrent)];
}

// Adds one row at the end. Each entry pushed to fHistory needs one such call, in the same order,
// because the row number is used as the index into fHistory.
void TWorkbenchWindow::AddHistoryItem(const THistoryEntry& entry) {
  auto* item = new QListWidgetItem(fHistoryList);
  if (entry.Failure.isEmpty()) {
    item->setText(HistoryItemText(entry.Expression));
    item->setToolTip(HistoryItemText(entry.Expression));
  } else {
    item->setText(HistoryItemText(entry.Expression) + QStringLiteral("  \u2014 ") + entry.Failure);
    item->setToolTip(entry.Failure);
    item->setForeground(FaultColour(fHistoryList->palette()));
  }
}

// Brings back an entry with whatever results it has. Panes without a stored result are emptied, so
// that none goes on showing another expression's.
void TWorkbenchWindow::ShowHistoryEntry(int index) {
  // An emptied list reports row -1, which ends here.
  if (index < 0 || index >= static_cast<int>(fHistory.size())) return;
  fCurrent = index;
  {
    const QSignalBlocker blocker(fHistoryList);
    fHistoryList->setCurrentRow(index);
  }
  // A copy, so what follows does not depend on the history staying unchanged.
  const THistoryEntry entry = fHistory[static_cast<std::size_t>(index)];
  SetExpression(entry.Expression);
  // For long text the check reports after this method has returned. With the mark already set,
  // Checked sees no change of expression and leaves the panes filled below alone.
  fShownFor = entry.Expression;  // the results below are its own
  if (entry.Forms)
    fFormsPane->SetForms(entry.Forms);
  else
    fFormsPane->Clear();
  if (entry.Compare) {
    // The other expression goes back into its field along with the verdict, so that the two belong
    // together.
    fComparePane->Other()->setText(entry.Compare->Other);
    fComparePane->SetOutcome(entry.Compare);
  } else {
    fComparePane->Clear();
  }
  fClassifyPane->SetText(entry.Classification);
  if (entry.Map)
    fMapPane->SetMap(entry.Map);
  else
    fMapPane->Clear();
}

bool TWorkbenchWindow::Busy() const { return fJob->Running(); }

// Disables what must not start while a job runs. Compare With stays enabled, as it only shows its
// pane; the pane itself is told to hold back. Evaluate and Truth Table need no job and stay
// usable.
void TWorkbenchWindow::UpdateActions() {
  for (const char* name : {"MinimalForms", "Classify", "KarnaughMap", "New", "Open"})
    findChild<QAction*>(QLatin1String(name))->setEnabled(!Busy());
  fComparePane->SetBusy(Busy());
}

// Runs work as the one background job and done after it, but done only when the work neither
// failed nor was cancelled. work should keep to what it has captured and leave widgets to done.
// Callers test Busy() first, since there is a single job.
void TWorkbenchWindow::Run(const QString& label, std::function<void(const TAnalysisControl&)> work,
                           std::function<void()> done) {
  statusBar()->showMessage(label);
  fJob->Start(label, std::move(work), [this, done = std::move(done)] {
    statusBar()->clearMessage();
    // Comes before the outcome is looked at, so the commands are updated after a failure or a
    // cancel as well.
    UpdateActions();
    if (fJob->Error()) {
      delete fJob->Dialog();
      ShowException(this, *fJob->Error());
    } else if (fJob->Cancelled()) {
      statusBar()->showMessage(QStringLiteral("Cancelled"), 5000);
    } else {
      done();
    }
    // Emitted in all three cases, so a listener is not left waiting after an error or a cancel.
    emit AnalysisFinished();
  });
  // The job has started: this call disables the commands that need it.
  UpdateActions();
}

// Evaluates under the switches as they stand and puts the focus on the list, where Space changes
// the selected variable. It needs no background job.
void TWorkbenchWindow::Evaluate() {
  const std::shared_ptr<const TCheckOutcome> outcome = Checked();
  if (!outcome) return;
  Record(outcome->Text);
  const std::vector<bool> values = fVariables->Values();
  const bool value = outcome->Compiled->Evaluate(values);
  QString text = QStringLiteral("Value: ") + QString::fromStdString(BoolToStr(value));
  if (!values.empty()) text += QStringLiteral(" when ") + Text(AssignmentText(outcome->Names, values));
  // With thousands of variables the assignment would be far too long for a status line.
  statusBar()->showMessage(text.left(2000));
  fVariables->List()->setFocus();
}

void TWorkbenchWindow::TruthTable() {
  const std::shared_ptr<const TCheckOutcome> outcome = Checked();
  if (!outcome) return;
  Record(outcome->Text);
  fTablePane->SetTable(std::make_shared<const TTruthTableRows>(*outcome->Compiled), outcome->Names);
  ShowPane(fTablePane);
}

// Looks for both minimal forms and the term lists in one job. The result objects are shared: the
// work fills them, and the completion step reads them once the work has ended. If the field has
// changed meanwhile, the forms still go to the history entry of their own expression, but not to
// the pane.
void TWorkbenchWindow::MinimalForms() {
  if (Busy()) return;
  const std::shared_ptr<const TCheckOutcome> outcome = Checked();
  if (!outcome) return;
  Record(outcome->Text);
  ShowPane(fFormsPane);
  auto forms = std::make_shared<TFormsOutcome>();
  auto minterms = std::make_shared<std::string>();
  auto maxterms = std::make_shared<std::string>();
  Run(
      QStringLiteral("Finding the minimal forms..."),
      [outcome, forms, minterms, maxterms](const TAnalysisControl& control) {
        const TCompiledExpression& compiled = *outcome->Compiled;
        const TBooleanAnalyser analyser;
        forms->Sum = analyser.MinimiseSumOfProducts(compiled, {}, control);
        // After a cancel the second search and the lists are not begun; Run then skips the
        // completion step.
        if (forms->Sum.Status == TAnalysisStatus::CANCELLED) return;
        forms->Product = analyser.MinimiseProductOfSums(compiled, {}, control);
        if (forms->Product.Status == TAnalysisStatus::CANCELLED) return;
        // The analysis works with the names from Variables(); this puts back the spelling the user
        // typed.
        forms->Sum.Text = Respelled(forms->Sum.Text, compiled.Variables(), outcome->Names);
        forms->Product.Text = Respelled(forms->Product.Text, compiled.Variables(), outcome->Names);
        // The lists in the analysis library's words; nothing above the truth table's limit.
        if (const std::optional<TTermLists> lists = TermListsText(TTruthTableRows(compiled), control)) {
          *minterms = lists->Minterms;
          *maxterms = lists->Maxterms;
        }
      },
      [this, expression = outcome->Text, forms, minterms, maxterms] {
        forms->Minterms = QString::fromUtf8(*minterms);
        forms->Maxterms = QString::fromUtf8(*maxterms);
        // Looked up again by text instead of keeping a reference from before the job, as the
        // history may have grown since.
        Record(expression).Forms = forms;
        if (fEditor->text() == expression) fFormsPane->SetForms(forms);
      });
}

void TWorkbenchWindow::CompareWith() {
  ShowPane(fComparePane);
  TExpressionEdit* other = fComparePane->Other();
  // An empty field starts as a copy of the expression, ready to be altered and compared; text
  // already there is kept.
  if (other->text().isEmpty()) other->setText(fEditor->text());
  other->setFocus();
  other->selectAll();
}

// Checks the expression first and the other one second, and the first fault found is selected in
// its own field. Only the left expression becomes a history entry; the right one is kept inside
// that entry's comparison.
void TWorkbenchWindow::Compare() {
  if (Busy()) return;
  const std::shared_ptr<const TCheckOutcome> left = Checked();
  if (!left) return;
  ShowPane(fComparePane);
  const std::shared_ptr<const TCheckOutcome> right = fComparePane->Check()->CheckNow();
  if (!right->Compiled) {
    fComparePane->Other()->SelectFailure(right->ErrorPos);
    return;
  }
  Record(left->Text);
  auto found = std::make_shared<TEquivalence>();
  Run(
      QStringLiteral("Comparing..."),
      [left, right, found](const TAnalysisControl& control) {
        *found = TBooleanAnalyser().CheckEquivalence(*left->Compiled, *right->Compiled, {}, control);
        RespellVariables(*found, left->Names, *right->Compiled, right->Names);
      },
      [this, left, right, found] {
        // Built after the work has ended, from the verdict and the two outcomes captured at the
        // start, so edits made meanwhile do not mix into it.
        auto compared = std::make_shared<TCompareOutcome>();
        compared->Other = right->Text;
        compared->Text = Text(EquivalenceText(*found, "the expression", "the other"));
        // The expression's variables come first in the assignment, in the order of its table's columns.
        const std::size_t columns = left->Compiled->Variables().size();
        // A row to jump to exists only if the two differ, the table can hold that many variables
        // and the assignment covers all its columns.
        if (!found->Equivalent && columns <= TTruthTableRows::kMaxVariables &&
            found->Assignment.size() >= columns) {
          std::uint64_t row = 0;
          // The first column is the highest bit: for two columns with TRUE and FALSE the row goes
          // 1, 2, so row 2 is shown.
          for (std::size_t i = 0; i < columns; ++i) row = (row << 1) | (found->Assignment[i] ? 1 : 0);
          compared->Row = row;
        }
        Record(left->Text).Compare = compared;
        // The result is in the history by now; the pane and the table are left alone if they
        // belong to another text.
        if (fEditor->text() != left->Text) return;
        fComparePane->SetOutcome(compared);
        if (compared->Row) fTablePane->ShowRow(*compared->Row);
      });
}

// Classifies in the background and keeps the finished text, not the classification itself, in the
// history entry, from which ShowHistoryEntry sets it again.
void TWorkbenchWindow::Classify() {
  if (Busy()) return;
  const std::shared_ptr<const TCheckOutcome> outcome = Checked();
  if (!outcome) return;
  Record(outcome->Text);
  ShowPane(fClassifyPane);
  auto found = std::make_shared<TClassification>();
  Run(
      QStringLiteral("Classifying..."),
      [outcome, found](const TAnalysisControl& control) {
        *found = TBooleanAnalyser().Classify(*outcome->Compiled, {}, control);
        // Replaces the names so that the text uses the user's spelling.
        found->Variables = outcome->Names;
      },
      [this, expression = outcome->Text, found] {
        const QString text = Text(ClassificationText(*found));
        Record(expression).Classification = text;
        if (fEditor->text() == expression) fClassifyPane->SetText(text);
      });
}

// Follows the same course as the other analyses: check, record, show the pane, run, then store and
// show the map if the field still holds its text.
void TWorkbenchWindow::KarnaughMap() {
  if (Busy()) return;
  const std::shared_ptr<const TCheckOutcome> outcome = Checked();
  if (!outcome) return;
  Record(outcome->Text);
  ShowPane(fMapPane);
  // Beyond six variables the library refuses at once, with its note: no case of its own here.
  auto map = std::make_shared<TKarnaughMap>();
  Run(
      QStringLiteral("Drawing the Karnaugh map..."),
      [outcome, map](const TAnalysisControl& control) {
        *map = MakeKarnaughMap(*outcome->Compiled, {}, outcome->Names, TBooleanAnalyser(), control);
      },
      [this, expression = outcome->Text, map] {
        // A map whose own status says it was cut short is neither recorded nor shown.
        if (map->Status == TAnalysisStatus::CANCELLED) return;
        Record(expression).Map = map;
        if (fEditor->text() == expression) fMapPane->SetMap(map);
      });
}

// The steps are taken live, as the switches change: the command brings them into sight.
void TWorkbenchWindow::StepByStep() {
  // Shown before the check, so a faulty expression still brings up the pane, which then gives the
  // failure. Coming into sight is also what starts a trace put off while it was hidden. Only a
  // well-formed text is recorded.
  ShowPane(fStepsPane);
  if (const std::shared_ptr<const TCheckOutcome> outcome = Checked()) Record(outcome->Text);
}

// The one place where the form of truth values changes: it keeps the table, the menu's check mark
// and the stored setting in step. Both menu entries and the constructor come through here.
void TWorkbenchWindow::SetDigits(bool digits) {
  fDigits = digits;
  fTablePane->SetDigits(digits);
  findChild<QAction*>(QLatin1String(digits ? "ShowDigits" : "ShowWords"))->setChecked(true);
  QSettings().setValue(QStringLiteral("workbench/digits"), digits);
}

void TWorkbenchWindow::NewSession() {
  if (Busy()) return;
  if (fUnsaved && !fHistory.empty()) {
    const auto answer = QMessageBox::question(
        this, kTitle, QStringLiteral("The history holds expressions not saved. Save them first?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Save also gives false when the file dialog is cancelled or the writing fails; the session is
    // then kept, as with Cancel.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) return;
  }
  // Emptied before the list, so that row changes reported while the list empties find no entry and
  // are turned away in ShowHistoryEntry.
  fHistory.clear();
  fHistoryList->clear();
  fCurrent = -1;
  fFileName.clear();
  fUnsaved = false;
  SetExpression({});
  // Checked empties the panes only when the text has changed; here they are emptied whatever the
  // field held.
  fTablePane->Clear();
  fFormsPane->Clear();
  fComparePane->Clear();
  fClassifyPane->Clear();
  fMapPane->Clear();
  setWindowTitle(kTitle);
}

void TWorkbenchWindow::Open() {
  if (Busy()) return;
  const QString fileName = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open"), {}, QStringLiteral("Expressions (*.txt *.bool);;All files (*)"));
  if (!fileName.isEmpty()) OpenFile(fileName);
}

// Adds a file's expressions to the end of the history. True means that the reading has begun, not
// that it has ended: the entries arrive in the completion step. False means that a job was running
// or the file could not be opened.
bool TWorkbenchWindow::OpenFile(const QString& fileName) {
  if (Busy()) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, QStringLiteral("Open"),
                         QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    return false;
  }
  // Checking every line of a large file takes a moment: in the background, with Cancel.
  auto lines = std::make_shared<std::optional<std::vector<TSessionLine>>>();
  const QString shownName = QFileInfo(fileName).fileName();
  Run(
      QStringLiteral("Reading %1...").arg(shownName),
      [bytes = file.readAll(), lines](const TAnalysisControl& control) {
        *lines = ReadSession(bytes, control);
      },
      [this, lines, fileName, shownName] {
        if (!*lines) return;
        // Taken before the loop adds entries, as afterwards the history would look filled in
        // either case.
        const bool wasEmpty = fHistory.empty();
        int failed = 0;
        for (const TSessionLine& line : **lines) {
          THistoryEntry entry;
          entry.Expression = line.Expression;
          if (!line.Failure.isEmpty()) {
            entry.Failure = QStringLiteral("line %1: %2").arg(line.Number).arg(line.Failure);
            ++failed;
          }
          fHistory.push_back(entry);
          AddHistoryItem(entry);
        }
        // The history is the file's when it holds nothing else; otherwise it is a new session.
        if (wasEmpty) {
          fFileName = fileName;
          fUnsaved = false;
          setWindowTitle(shownName + QStringLiteral(" \u2014 ") + kTitle);
        } else {
          // Read into a history that already had entries, the mix is in no file yet; the file name
          // in use stays as it was.
          fUnsaved = true;
        }
        const std::size_t count = (*lines)->size();
        statusBar()->showMessage(
            QStringLiteral("Read %1 from %2%3")
                .arg(CountText(count, "expression"), shownName,
                     failed ? QStringLiteral(", %1 of them faulty (shown in red)").arg(failed) : QString()));
        // Selects the first line just read: with 3 entries before and 2 read, row 5 - 2 = 3. The
        // row change then runs ShowHistoryEntry, which puts that expression into the field.
        if (count > 0) fHistoryList->setCurrentRow(static_cast<int>(fHistory.size() - count));
      });
  return true;
}

// Gives whether the session was written; the questions before New and before closing rely on it to
// go no further otherwise.
bool TWorkbenchWindow::Save() { return fFileName.isEmpty() ? SaveAs() : SaveTo(fFileName); }

bool TWorkbenchWindow::SaveAs() {
  const QString fileName =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QStringLiteral("session.txt"),
                                   QStringLiteral("Expressions (*.txt);;All files (*)"));
  // A cancelled dialog gives an empty name and counts as not saved.
  return !fileName.isEmpty() && SaveTo(fileName);
}

bool TWorkbenchWindow::SaveTo(const QString& fileName) {
  QStringList expressions;
  // Faulty lines are written as well, without their messages, so a file read and saved again keeps
  // all its lines.
  for (const THistoryEntry& entry : fHistory) expressions << entry.Expression;
  const QString error = WriteTextFile(fileName, QString::fromUtf8(SessionBytes(expressions)));
  if (!error.isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Save"),
                         QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    return false;
  }
  // The new name, the title and the saved mark are set only after the writing has worked; a
  // failure leaves the session marked as unsaved.
  fFileName = fileName;
  fUnsaved = false;
  setWindowTitle(QFileInfo(fileName).fileName() + QStringLiteral(" \u2014 ") + kTitle);
  statusBar()->showMessage(
      QStringLiteral("Saved %1 to %2")
          .arg(CountText(static_cast<std::uint64_t>(expressions.size()), "expression"), fileName),
      5000);
  return true;
}

// Puts together what the panes show now, not what the history holds: the expression, then each
// result that is there. Missing ones leave no blank line, and the truth table has exports of its
// own.
QString TWorkbenchWindow::ResultsText() const {
  QStringList parts{QStringLiteral("Expression: ") + fEditor->text()};
  if (const QString forms = fFormsPane->ResultText(); !forms.isEmpty()) parts << forms;
  if (const auto compared = fComparePane->Outcome())
    parts << QStringLiteral("Compared with: ") + compared->Other << compared->Text;
  if (const QString classified = fClassifyPane->Result()->Text(); !classified.isEmpty()) parts << classified;
  if (const QString map = fMapPane->ResultText(); !map.isEmpty()) parts << map;
  if (const QString steps = fStepsPane->ResultText(); !steps.isEmpty()) parts << steps;
  return parts.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Writes the results and leaves the session's name and unsaved mark alone, as results are not part
// of a session. Gives false after telling the user why the writing failed.
bool TWorkbenchWindow::ExportResultsTo(const QString& fileName) {
  const QString error = WriteTextFile(fileName, ResultsText());
  if (error.isEmpty()) return true;
  QMessageBox::warning(this, QStringLiteral("Export"),
                       QStringLiteral("Cannot write %1: %2").arg(fileName, error));
  return false;
}

void TWorkbenchWindow::ExportResults() {
  const QString fileName =
      QFileDialog::getSaveFileName(this, QStringLiteral("Export the Results"), QStringLiteral("results.txt"),
                                   QStringLiteral("Text files (*.txt);;All files (*)"));
  if (!fileName.isEmpty()) ExportResultsTo(fileName);
}

void TWorkbenchWindow::ShowLanguage() {
  // Lives on the stack and owns its controls, so they all go when exec returns.
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("LanguageHelp"));
  dialog.setWindowTitle(QStringLiteral("The Expression Language"));
  auto* text = new QTextBrowser(&dialog);
  text->setAccessibleName(QStringLiteral("The expression language"));
  text->setHtml(QStringLiteral(
      "<h3>The expression language</h3>"
      "<table cellpadding='3'>"
      "<tr><td><b>TRUE</b>, <b>FALSE</b></td><td>the constants, in any letter case</td></tr>"
      "<tr><td><b>door</b>, <b>A</b></td><td>a variable: any other run of the letters A to Z; "
      "<i>a</i> and <i>A</i> are one variable</td></tr>"
      "<tr><td><b>\u00AC</b>x</td><td>NOT, binds tightest (Ctrl+Shift+N types it)</td></tr>"
      "<tr><td>x <b>&amp;</b> y</td><td>AND, binds tighter than OR</td></tr>"
      "<tr><td>x <b>^</b> y</td><td>OR (not exclusive or)</td></tr>"
      "<tr><td><b>( )</b></td><td>brackets, nested as deep as you like</td></tr></table>"
      "<p>Operators of equal rank apply from left to right. Blanks separate tokens; digits and other "
      "characters are rejected, and so is a blank before or after the expression.</p>"
      "<h4>Examples</h4><ul>"
      "<li><code>\u00ACa &amp; b ^ c</code> means <code>((\u00ACa) &amp; b) ^ c</code></li>"
      "<li><code>\u00AC(a &amp; b)</code> is equivalent to <code>\u00ACa ^ \u00ACb</code></li>"
      "<li><code>a ^ \u00ACa</code> is a tautology; <code>a &amp; \u00ACa</code> a contradiction</li>"
      "<li><code>a &amp; \u00ACb ^ \u00ACa &amp; b</code> is exclusive or</li></ul>"
      "<p>Written elsewhere as <code>!a</code>, <code>a || b</code>, <code>a &amp;&amp; b</code>: "
      "here <code>\u00ACa</code>, <code>a ^ b</code>, <code>a &amp; b</code>.</p>"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // A Close button has the reject role, so its click arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(text);
  layout->addWidget(buttons);
  dialog.resize(560, 480);
  dialog.exec();
}

void TWorkbenchWindow::ShowShortcuts() {
  QString rows;
  // The table is read from the menus as they are, so a command or key changed in BuildActions
  // shows here without a second list to keep up.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      QString name = action->text();
      name.remove(QLatin1Char('&'));
      // In the platform's own notation for keys; a command without a shortcut gives an empty text
      // and gets a dash.
      const QString keys = action->shortcut().toString(QKeySequence::NativeText);
      rows +=
          QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
              .arg(name.toHtmlEscaped(), keys.isEmpty() ? QStringLiteral("\u2014") : keys.toHtmlEscaped());
    }
  }
  // The first arg fills in the rows, the second the number of the last tab: with the six panes
  // added in the constructor it reads Alt+6.
  QMessageBox box(
      QMessageBox::NoIcon, QStringLiteral("Keyboard Shortcuts"),
      QStringLiteral("<table cellpadding='2'>%1</table><p>Alt with the underlined letter opens a menu; "
                     "Tab moves between the controls, Ctrl+Tab between the result tabs, Alt+1 to "
                     "Alt+%2 open a tab.</p>")
          .arg(rows)
          .arg(fTabs->count()),
      QMessageBox::Close, this);
  box.setObjectName(QStringLiteral("ShortcutsHelp"));
  box.exec();
}

void TWorkbenchWindow::ShowAbout() {
  QMessageBox::about(
      this, QStringLiteral("About Tarnivel Workbench"),
      QStringLiteral("<b>Tarnivel Workbench %1</b><p>Truth tables, minimal forms, comparison, "
                     "classification, Karnaugh maps and the evaluation step by step of Boolean "
                     "expressions.</p><p>Released under the MIT "
                     "licence.</p>")
          .arg(QStringLiteral(TARNIVEL_VERSION)));
}

// Quit and the window's close button both come through here. Unsaved expressions are asked about
// first; an ignored event keeps the window open.
void TWorkbenchWindow::closeEvent(QCloseEvent* event) {
  if (fUnsaved && !fHistory.empty()) {
    QMessageBox ask(QMessageBox::Question, kTitle,
                    QStringLiteral("The history holds %1 not saved. Save the session before quitting?")
                        .arg(CountText(fHistory.size(), "expression")),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    ask.setObjectName(QStringLiteral("UnsavedHistory"));
    ask.setDefaultButton(QMessageBox::Save);
    const int answer = ask.exec();
    // Choosing Save and then cancelling the file dialog, or a failed writing, keeps the window
    // open instead of losing the history.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
      event->ignore();
      return;
    }
  }
  QSettings settings;
  // Stored only once the window really closes; the constructor reads both values at the next
  // start.
  settings.setValue(QStringLiteral("workbench/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("workbench/state"), saveState());
  event->accept();
}
