#include "background_job.h"

#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ansi_text.h"

namespace {

// Quick work ends before the dialog would appear, so that it never flashes.
constexpr int kDialogDelayMs = 300;
constexpr int kProgressSteps = 1000;
constexpr int kProgressIntervalMs = 100;

}  // namespace

TBackgroundJob::TBackgroundJob(QWidget* dialogParent, const QString& title)
    : QObject(dialogParent), fDialogParent(dialogParent), fTitle(title), fProgressTimer(new QTimer(this)) {
  fProgressTimer->setInterval(kProgressIntervalMs);
  connect(fProgressTimer, &QTimer::timeout, this, &TBackgroundJob::ShowProgress);
}

TBackgroundJob::~TBackgroundJob() {
  if (!fThread) return;
  fCancel = true;
  fThread->wait();
  delete fThread;
  delete fDialog;
}

void TBackgroundJob::Start(const QString& label, TWork work, std::function<void()> done) {
  if (Running()) return;
  fDone = std::move(done);
  fCancel = false;
  fError.reset();
  fLabel = label;
  fProgressChanged = false;

  fDialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, fDialogParent);
  fDialog->setObjectName(QStringLiteral("Progress"));
  fDialog->setWindowTitle(fTitle);
  fDialog->setWindowModality(Qt::NonModal);
  fDialog->setAutoClose(false);
  fDialog->setAutoReset(false);
  fDialog->setMinimumDuration(kDialogDelayMs);
  // QProgressDialog times its delay from the first value set; a search that reports no fraction
  // never sets one, and the dialog would wait for the constructor's default of four seconds.
  fDialog->setValue(0);
  connect(fDialog, &QProgressDialog::canceled, this, &TBackgroundJob::Cancel);
  connect(fDialog, &QDialog::rejected, this, &TBackgroundJob::Cancel);

  fThread = QThread::create([this, work = std::move(work)] {
    TAnalysisControl control;
    control.Cancel = &fCancel;
    // Called on this thread; the dialog reads the report on its own.
    control.OnProgress = [this](const std::string& stage, double fraction) {
      const std::lock_guard lock(fProgressMutex);
      fStage = stage;
      fFraction = fraction;
      fProgressChanged = true;
    };
    try {
      work(control);
    } catch (const std::exception& error) {
      fError = error.what();
    } catch (...) {
      fError = "Unknown exception";
    }
  });
  connect(fThread, &QThread::finished, this, &TBackgroundJob::WorkReturned);
  fThread->start();
  fProgressTimer->start();
}

void TBackgroundJob::Cancel() {
  if (!Running()) return;
  fCancel = true;
  if (fDialog) fDialog->setLabelText(fLabel + QStringLiteral("\nCancelling..."));
}

void TBackgroundJob::ShowProgress() {
  std::string stageBytes;
  double fraction = 0;
  {
    const std::lock_guard lock(fProgressMutex);
    if (!fProgressChanged) return;
    fProgressChanged = false;
    stageBytes = fStage;
    fraction = fFraction;
  }
  if (!fDialog || fCancel) return;
  const QString stage = DecodeWindows1252(stageBytes);
  fDialog->setLabelText(stage.isEmpty() ? fLabel : fLabel + QLatin1Char('\n') + stage);
  if (fraction < 0 || !std::isfinite(fraction)) {
    fDialog->setRange(0, 0);  // a moving bar: the stage cannot tell how far it is
    return;
  }
  fDialog->setRange(0, kProgressSteps);
  fDialog->setValue(static_cast<int>(std::lround(std::min(fraction, 1.0) * kProgressSteps)));
}

void TBackgroundJob::WorkReturned() {
  fProgressTimer->stop();
  fThread->wait();
  delete fThread;
  fThread = nullptr;
  // A dialog not shown yet must not appear during done, in the event loop of a message box.
  if (!fDialogCoversDone || (fDialog && !fDialog->isVisible())) delete fDialog;
  const std::function<void()> done = std::move(fDone);
  fDone = nullptr;
  if (done) done();
  delete fDialog;
  emit Finished();
}
