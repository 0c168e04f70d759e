// Long work off the user-interface thread, behind a progress dialog with Cancel.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "analysis.h"

class QThread;
class QTimer;
class QWidget;

// Runs one piece of work at a time on a thread of its own. A progress dialog with Cancel appears
// when the work takes longer than a moment; it is not modal, so the windows stay usable meanwhile.
// Cancel sets the flag that the work polls through its TAnalysisControl.
class TBackgroundJob : public QObject {
  Q_OBJECT

 public:
  // Runs on the job's thread: it must touch no widget and no object that the user-interface
  // thread uses, and should return soon after control.Cancelled() turns true.
  using TWork = std::function<void(const TAnalysisControl& control)>;

  // The dialog belongs to dialogParent (a window) and bears title.
  TBackgroundJob(QWidget* dialogParent, const QString& title);
  // Cancels the work and waits for it to return.
  ~TBackgroundJob() override;

  // Starts work with label as the dialog's first text; once it has returned, calls done on this
  // thread, then emits Finished. Does nothing while other work runs.
  void Start(const QString& label, TWork work, std::function<void()> done);
  // Whether work has been started and Finished not yet emitted.
  bool Running() const { return fThread != nullptr; }
  // Whether a dialog already shown stays up while done runs, for a done that takes a moment and
  // opens no window of its own while the dialog is up.
  void SetDialogCoversDone(bool covers) { fDialogCoversDone = covers; }
  // Asks the work to stop; Finished follows.
  void Cancel();
  // Whether Cancel was asked of the latest work.
  bool Cancelled() const { return fCancel.load(); }
  // The message of an exception that escaped the latest work, if one did.
  const std::optional<std::string>& Error() const { return fError; }
  // The progress dialog of the running work, shown or not yet (or while done runs, shown); nullptr
  // otherwise.
  QProgressDialog* Dialog() const { return fDialog.data(); }

 signals:
  // The work has returned, cancelled or not; the dialog is gone.
  void Finished();

 private:
  // Shows the progress that the work last reported, if it reported any since.
  void ShowProgress();
  void WorkReturned();

  QPointer<QWidget> fDialogParent;
  QString fTitle;
  QString fLabel;
  std::function<void()> fDone;
  QThread* fThread = nullptr;
  QPointer<QProgressDialog> fDialog;
  QTimer* fProgressTimer = nullptr;
  bool fDialogCoversDone = false;
  std::atomic<bool> fCancel{false};
  std::optional<std::string> fError;
  // The work's latest report, which the dialog reads a few times a second.
  std::mutex fProgressMutex;
  std::string fStage;
  double fFraction = 0;
  bool fProgressChanged = false;
};
