#pragma once

#include <array>
#include <cstddef>

namespace sc {

// Picks the drawing buffer's scale from how long the display frames take, for a host whose
// drawing may cost more than its frame (a phone's browser drawing a full-resolution buffer in
// software). Frames that run long for a while step the scale down, at once to the scale whose
// pixels the frame time says fit (every change costs the host a hitch: the buffer is made
// again); a long spell of quick frames steps it back up one scale, and a rise that had to be
// taken back waits twice as long before the next.
class DrawingScaleGovernor {
  public:
    // The scales it steps through, from the full one down.
    static constexpr std::array<float, 4> kScales{1.0f, 0.8f, 0.64f, 0.5f};
    // Frames slower than this (the median of a judged spell) step down: under 40 a second.
    static constexpr double kSlowFrameMs = 25.0;
    // What a step down aims the frame at, taking a frame's cost as its pixels'.
    static constexpr double kAimedFrameMs = 20.0;
    // Frames quicker than this (the median of a judged spell) count toward a rise, when the
    // next scale's pixels would still fit, or when they keep the display's pace (a 60 Hz one's
    // or quicker), which hides what they would cost.
    static constexpr double kQuickFrameMs = 19.0;
    static constexpr double kDisplayPaceMs = 17.5;
    // How much play one judgement looks at.
    static constexpr double kJudgedSeconds = 1.0;
    // How long frames must be quick before the first rise, and the most a rise ever waits.
    static constexpr double kRiseAfterSeconds = 3.0;
    static constexpr double kLongestRiseWaitSeconds = 48.0;
    // A step down this soon after a rise takes the rise back.
    static constexpr double kTakenBackWithinSeconds = 6.0;
    // Frames longer than this are pauses (a hidden page, a debugger), not slow drawing.
    static constexpr double kPauseMs = 250.0;

    // Called once a display frame with the time since the previous one; true when Scale()
    // changed with it.
    bool OnFrame(double frameMs);
    float Scale() const { return kScales[level_]; }

  private:
    double JudgedMedianMs();
    std::size_t LevelThatFits(double medianMs) const;
    bool NextScaleUpFits(double medianMs) const;
    void StepTo(std::size_t level);

    std::size_t level_ = 0;
    // The spell being judged.
    std::array<float, 512> spell_{};
    std::size_t spellFrames_ = 0;
    double spellMs_ = 0.0;
    // Quick play in a row, what the next rise waits for, and the time since the last rise.
    double quickSeconds_ = 0.0;
    double riseWaitSeconds_ = kRiseAfterSeconds;
    double sinceRiseSeconds_ = -1.0;
    // The first spell after a change is not judged: it holds the change's own cost (text
    // drawn again at the new size).
    bool settling_ = false;
};

}  // namespace sc
