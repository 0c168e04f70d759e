// An expression field checked as the user types.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booleval.h"

class QThread;
class TExpressionEdit;

// What checking one text found.
struct TCheckOutcome {
  QString Text;       // the text checked, as the field held it
  std::string Bytes;  // its Windows-1252 form, as the evaluator was given it
  // The program, when the text passed the checks.
  std::optional<TCompiledExpression> Compiled;
  // Otherwise the failure, as the evaluator reported it (ErrorMessage in Windows-1252).
  std::int32_t ErrorPos = 0;
  std::string Message;
  // The variables as first spelled (DisplayNames), when compiled.
  std::vector<std::string> Names;

  bool Empty() const { return Bytes.empty(); }
};

// Checks text as Evaluate checks it, asking for no value; runs on any thread.
std::shared_ptr<const TCheckOutcome> CheckExpression(const QString& text);

// Checks the text of a field a moment after each change (kDelayMs), on a thread of its own for long
// text, and marks the character at fault in the field. One check runs at a time; a change while it
// runs is checked once it has returned.
class TLiveCheck : public QObject {
  Q_OBJECT

 public:
  // The pause after a change before the text is checked.
  static constexpr int kDelayMs = 150;
  // Text of more characters than this is checked off the user-interface thread.
  static constexpr qsizetype kThreadAbove = 20'000;

  TLiveCheck(TExpressionEdit* field, QObject* parent = nullptr);
  // Waits for a check still running.
  ~TLiveCheck() override;

  // The outcome for the field's text as it is now, checked at once when the last check is older.
  std::shared_ptr<const TCheckOutcome> CheckNow();
  // The latest outcome, which may be of an older text; nullptr before the first.
  std::shared_ptr<const TCheckOutcome> Latest() const { return fLatest; }
  // Whether a check is waiting or running.
  bool Pending() const { return fTimer.isActive() || fThread != nullptr; }

 signals:
  // The field's text, as it is now, has been checked.
  void Checked(std::shared_ptr<const TCheckOutcome> outcome);

 private:
  void Start();
  void Apply(std::shared_ptr<const TCheckOutcome> outcome);

  QPointer<TExpressionEdit> fField;
  QTimer fTimer;
  QThread* fThread = nullptr;
  std::shared_ptr<const TCheckOutcome> fRunning;  // written by the thread, read once it is done
  std::shared_ptr<const TCheckOutcome> fLatest;
  bool fAgain = false;  // the text changed while a check ran
};
