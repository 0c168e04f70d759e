// Polling the caller's hooks: the cancel flag every time, progress now and then.
#include "poller.h"

namespace analysis {

void TPoller::Stage(std::string name, double fraction) {
  fStage = std::move(name);
  if (fControl.OnProgress) {
    fControl.OnProgress(fStage, fraction);
    fLastReport = std::chrono::steady_clock::now();
  }
}

bool TPoller::Stop(double fraction) {
  if (fStopped) return true;
  if (fControl.Cancelled()) {
    fStopped = true;
    return true;
  }
  // The clock is read now and then only: Stop runs in the innermost loops.
  if (fControl.OnProgress && (++fCalls & 63) == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now - fLastReport >= std::chrono::milliseconds(50)) {
      fLastReport = now;
      fControl.OnProgress(fStage, fraction);
    }
  }
  return false;
}

}  // namespace analysis
