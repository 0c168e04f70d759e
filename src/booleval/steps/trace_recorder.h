// What the splicing reduction reports while a trace runs, and how the trace is kept: the whole
// expression as it stands at each moment, the slices of the reduction placed in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "booleval_steps.h"

// Follows one reduction. The reduction works on slices copied out of the list and spliced back
// once reduced; the recorder keeps the whole expression, in which every step is written as soon as
// it is taken, and for each slice being reduced where it stands in the whole. A step is written out
// (its texts made) when the next one begins or the reduction ends, so that the brackets around the
// last operator of a pair can still join it.
class TTraceRecorder {
 public:
  // Starts on list, bound and about to be reduced, writing trace.Start.
  TTraceRecorder(const TTokenList& list, TEvaluationTrace& trace);

  // A slice cut from index first of the list being reduced is reduced next, and has been.
  void Enter(std::int32_t first);
  void Leave();
  // The same for the slice inside the bracket pair at open, which now holds inner tokens; the pair
  // gives way to them.
  void LeaveBrackets(std::int32_t open, std::size_t inner);
  // Tokens first to last of the list being reduced give way to the constant value.
  void Applied(std::int32_t first, std::int32_t last, bool value);
  // Writes out the last step.
  void Finish();

 private:
  struct TFrame {
    std::size_t Offset;       // where index 0 of the list stands in the whole
    std::size_t StepsBefore;  // steps taken before it was entered
  };
  struct TPending {
    std::size_t First;  // the part reduced, as indexes into the whole before the step
    std::size_t Last;
    bool Value;
  };

  void Take(std::size_t first, std::size_t last, bool value);
  void WriteOut();
  // The whole, written out.
  std::string Render() const;

  TEvaluationTrace& fTrace;
  std::vector<std::string_view> fWhole;  // one piece per token: a symbol, TRUE or FALSE
  std::vector<TFrame> fFrames;
  std::optional<TPending> fPending;
  std::size_t fSteps = 0;  // taken, the pending one included
};
