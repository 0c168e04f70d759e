// Tarnivel Workbench: the main window, where every analysis of an expression is in sight.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis.h"

class QLabel;
class QListWidget;
class QTabWidget;
class TBackgroundJob;
class TClassifyPane;
class TComparePane;
class TExpressionEdit;
class TFormsPane;
class TKarnaughMapPane;
class TLiveCheck;
class TStepsPane;
class TTruthTablePane;
class TVariablesPanel;
struct TCheckOutcome;
struct TCompareOutcome;
struct TFormsOutcome;
struct TKarnaughMap;

// One expression of the session's history and the results found for it so far.
struct THistoryEntry {
  QString Expression;
  QString Failure;  // why a line read from a file failed its checks; empty otherwise
  std::shared_ptr<const TFormsOutcome> Forms;
  std::shared_ptr<const TCompareOutcome> Compare;
  QString Classification;
  std::shared_ptr<const TKarnaughMap> Map;
};

// The menu bar (File, Edit, Analyse, View, Help), a toolbar of the operators and the analyses, the
// expression field checked as the user types, the variables with their switches and the live value,
// the history, and the results in tabs: truth table, minimal forms, compare, classify, the Karnaugh
// map and the steps of the evaluation under the switches. Each
// action is an object named after it (findChild<QAction*>("MinimalForms")).
//
// The analyses run in the background, one at a time, behind a progress dialog with Cancel.
class TWorkbenchWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TWorkbenchWindow(QWidget* parent = nullptr);
  ~TWorkbenchWindow() override;

  // Adds a pane of results as a tab after the others (title with its access key: "&5 Steps"); returns
  // its index.
  int AddPane(QWidget* pane, const QString& title);
  // Brings the tab of pane to the front.
  void ShowPane(QWidget* pane);
  // The pane whose tab is in front.
  QWidget* CurrentPane() const;

  void SetExpression(const QString& text);
  TExpressionEdit* Editor() const { return fEditor; }
  TLiveCheck* Check() const { return fCheck; }
  QTabWidget* Results() const { return fTabs; }
  TTruthTablePane* TablePane() const { return fTablePane; }
  TFormsPane* FormsPane() const { return fFormsPane; }
  TComparePane* ComparePane() const { return fComparePane; }
  TClassifyPane* ClassifyPane() const { return fClassifyPane; }
  TKarnaughMapPane* MapPane() const { return fMapPane; }
  TStepsPane* StepsPane() const { return fStepsPane; }
  TVariablesPanel* Variables() const { return fVariables; }
  QListWidget* History() const { return fHistoryList; }
  const std::vector<THistoryEntry>& HistoryEntries() const { return fHistory; }
  QLabel* CheckStatus() const { return fStatus; }
  // Whether an analysis is running.
  bool Busy() const;
  // Whether the history holds expressions not saved since they came.
  bool Unsaved() const { return fUnsaved; }

  // The commands of the menus.
  void NewSession();
  void Evaluate();
  void TruthTable();
  void MinimalForms();
  void CompareWith();
  void Compare();
  void Classify();
  void KarnaughMap();
  void StepByStep();
  void InsertText(const QString& text);
  // Reads a session file into the history, checking its lines in the background (AnalysisFinished
  // follows); false, having said why, when it cannot be read.
  bool OpenFile(const QString& fileName);
  // Writes the history's expressions to fileName; false, having said why, when it cannot.
  bool SaveTo(const QString& fileName);
  // Writes the results of the panes as text to fileName.
  bool ExportResultsTo(const QString& fileName);
  // The results of the panes as text, as Export the Results writes them.
  QString ResultsText() const;
  void SetDigits(bool digits);
  // Selects history entry index and shows it with its results.
  void ShowHistoryEntry(int index);

 signals:
  // An analysis that ran in the background has shown its outcome, or its cancellation.
  void AnalysisFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void Checked(const std::shared_ptr<const TCheckOutcome>& outcome);
  // The field's text checked; on a failure, says so with the character at fault selected.
  std::shared_ptr<const TCheckOutcome> Checked();
  // The history entry of the field's text, added when new.
  THistoryEntry& Record(const QString& expression);
  void AddHistoryItem(const THistoryEntry& entry);
  void UpdateActions();
  void Run(const QString& label, std::function<void(const TAnalysisControl&)> work,
           std::function<void()> done);
  void Open();
  bool Save();
  bool SaveAs();
  void ExportResults();
  void ShowLanguage();
  void ShowShortcuts();
  void ShowAbout();
  // The expression field that the focus is in or was in last.
  TExpressionEdit* FocusedField() const;

  TExpressionEdit* fEditor = nullptr;
  TLiveCheck* fCheck = nullptr;
  QLabel* fStatus = nullptr;
  QTabWidget* fTabs = nullptr;
  TTruthTablePane* fTablePane = nullptr;
  TFormsPane* fFormsPane = nullptr;
  TComparePane* fComparePane = nullptr;
  TClassifyPane* fClassifyPane = nullptr;
  TKarnaughMapPane* fMapPane = nullptr;
  TStepsPane* fStepsPane = nullptr;
  TVariablesPanel* fVariables = nullptr;
  QListWidget* fHistoryList = nullptr;
  TBackgroundJob* fJob = nullptr;
  QPointer<TExpressionEdit> fLastField;
  QMetaObject::Connection fFocusConnection;
  std::vector<THistoryEntry> fHistory;
  int fCurrent = -1;  // the history entry shown
  QString fShownFor;  // the expression whose results the panes show
  QString fTableFor;  // the expression whose truth table the table pane shows
  QString fFileName;
  bool fUnsaved = false;
  bool fDigits = false;
};

// The size a main window opens at on a screen whose free area is available: most of it, up to a
// comfortable size for reading tables.
QSize OpeningSize(const QSize& available);
