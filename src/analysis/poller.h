// Polling the caller's hooks (TAnalysisControl) from the analyses' inner loops.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "analysis.h"

namespace analysis {

// Polls a TAnalysisControl: Stop() is cheap enough to call in every loop; it reads the cancel flag
// each time and passes progress on at most every 50 ms.
class TPoller {
 public:
  explicit TPoller(const TAnalysisControl& control) : fControl(control) {}

  // Starts a stage, reporting it at once.
  void Stage(std::string name, double fraction = 0.0);
  // True when the caller should stop (the cancel flag is set); otherwise reports fraction when the
  // last report is old enough.
  bool Stop(double fraction = -1.0);
  bool Stopped() const { return fStopped; }

 private:
  const TAnalysisControl& fControl;
  std::string fStage;
  std::chrono::steady_clock::time_point fLastReport{};
  std::uint32_t fCalls = 0;
  bool fStopped = false;
};

}  // namespace analysis
