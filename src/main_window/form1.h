// The main window: the help text, the expression field with the Parse button, and the log.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "booleval.h"
#include "ui_form1.h"

class TCommandLog;

// Runs one evaluation per press of Parse and writes the outcome into the log; on a failure it
// puts the focus into the expression field and selects the character at fault.
//
// The controls come from the window description form1.ui and are the form's own: Memo1 (the
// log), Memo2 (the help text), Panel1 (the input row), Label1, ed_Bstring (the expression) and
// Button1 (Parse). Outside the form they are found by those object names.
class TForm1 : public QWidget, private Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the controls from the window description, then runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);
  // Runs FormDestroy.
  ~TForm1() override;

  // Creates the evaluator and binds its events to this window.
  void FormCreate(QObject* Sender);
  // Puts the focus into the expression field, which selects its whole text.
  void FormShow(QObject* Sender);
  // Frees the evaluator.
  void FormDestroy(QObject* Sender);
  // The Parse command. An exception from the evaluator passes out uncaught.
  void Button1Click(QObject* Sender);
  // Appends Msg to the log as a line of its own.
  void AddLine(const QString& Msg);
  // The evaluator's OnLog: appends its line to the log.
  void EvaluatorLog(const std::string& Msg);
  // The evaluator's OnGetValue: asks in a modal prompt until the answer is TRUE or FALSE in any
  // letter case, or sets Abort when the user cancels.
  void EvaluatorGetValue(const std::string& Name, bool& Abort, bool& Value);

  // The evaluator that serves every Parse.
  TBooleanEvaluator& Evaluator() { return *fEvaluator; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void Parse();
  void FocusInput();

  std::unique_ptr<TCommandLog> fLog;  // writes into Memo1
  std::unique_ptr<TBooleanEvaluator> fEvaluator;
};
