/*
 * Keeps the outcome of checking a field up to date. Each change restarts one timer, and Start then
 * checks short text at once and long text on a thread. Both ways, and CheckNow, end in Apply,
 * which stores the outcome, updates the marks and emits Checked.
 */
#include "live_check.h"

#include <QThread>

#include "ansi_text.h"
#include "expression_edit.h"
#include "failure_marks.h"
#include "report.h"

std::shared_ptr<const TCheckOutcome> CheckExpression(const QString& text) {
  auto outcome = std::make_shared<TCheckOutcome>();
  outcome->Text = text;
  outcome->Bytes = EncodeWindows1252(text);
  TBooleanEvaluator evaluator;
  outcome->Compiled = evaluator.Compile(outcome->Bytes);
  if (outcome->Compiled) {
    outcome->Names = DisplayNames(outcome->Bytes, *outcome->Compiled);
  } else {
    outcome->ErrorPos = evaluator.ErrorPos();
    outcome->Message = evaluator.ErrorMessage();
  }
  return outcome;
}

TLiveCheck::TLiveCheck(TExpressionEdit* field, QObject* parent) : QObject(parent), fField(field) {
  fTimer.setSingleShot(true);
  fTimer.setInterval(kDelayMs);
  connect(&fTimer, &QTimer::timeout, this, &TLiveCheck::Start);
  connect(field, &QLineEdit::textChanged, this, [this] {
    if (fThread) fAgain = true;
    fTimer.start();
  });
}

TLiveCheck::~TLiveCheck() {
  // The thread writes to fRunning in this object, so the object must outlive it.
  if (fThread) {
    fThread->wait();
    delete fThread;
  }
}

// Checks on the calling thread whatever the length, so a long text holds up the caller.
std::shared_ptr<const TCheckOutcome> TLiveCheck::CheckNow() {
  if (!fField) return fLatest;
  if (fLatest && fLatest->Text == fField->text() && !fTimer.isActive()) return fLatest;
  fTimer.stop();
  Apply(CheckExpression(fField->text()));
  return fLatest;
}

void TLiveCheck::Start() {
  if (!fField) return;
  if (fThread) {
    fAgain = true;
    return;
  }
  const QString text = fField->text();
  if (fLatest && fLatest->Text == text) return;
  if (text.size() <= kThreadAbove) {
    Apply(CheckExpression(text));
    return;
  }
  fAgain = false;
  fThread = QThread::create([this, text] { fRunning = CheckExpression(text); });
  // With this as context the handler runs on this object's thread after the work is done, so
  // fRunning needs no lock.
  connect(fThread, &QThread::finished, this, [this] {
    fThread->deleteLater();
    fThread = nullptr;
    std::shared_ptr<const TCheckOutcome> outcome = std::move(fRunning);
    // A text typed meanwhile is checked in its turn; this one's outcome is stale.
    if (fAgain || !fField || outcome->Text != fField->text()) {
      fAgain = false;
      fTimer.start(0);
      return;
    }
    Apply(std::move(outcome));
  });
  fThread->start();
}

void TLiveCheck::Apply(std::shared_ptr<const TCheckOutcome> outcome) {
  fLatest = std::move(outcome);
  // ErrorPos fits only the text it was found in.
  if (fField && fLatest->Text == fField->text()) {
    if (fLatest->Compiled || fLatest->Empty())
      fField->ClearFailureMarks();
    else
      fField->SetFailureMarks(MarkFailure(fLatest->Bytes, fLatest->ErrorPos).Runs);
  }
  emit Checked(fLatest);
}
