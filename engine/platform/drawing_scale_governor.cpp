/*
 * Judges display frames in spells of about a second and moves level_ through kScales by their
 * median time. When a spell is full, OnFrame discards it if the scale has just changed, steps down
 * to the level LevelThatFits finds, or counts it toward the quick time a rise needs. Changes go
 * through StepTo, which marks the next spell as one to discard.
 */
#include "engine/platform/drawing_scale_governor.h"

#include <algorithm>

namespace sc {

bool DrawingScaleGovernor::OnFrame(double frameMs) {
    if (frameMs <= 0.0 || frameMs >= kPauseMs) return false;
    if (sinceRiseSeconds_ >= 0.0) sinceRiseSeconds_ += frameMs / 1000.0;
    if (spellFrames_ < spell_.size()) spell_[spellFrames_++] = static_cast<float>(frameMs);
    spellMs_ += frameMs;
    if (spellMs_ < kJudgedSeconds * 1000.0) return false;

    const double seconds = spellMs_ / 1000.0;
    const double median = JudgedMedianMs();
    spellFrames_ = 0;
    spellMs_ = 0.0;
    if (settling_) {
        settling_ = false;
        return false;
    }
    if (median > kSlowFrameMs) {
        quickSeconds_ = 0.0;
        if (level_ + 1 >= kScales.size()) return false;
        // Rises taken back stretch the wait from 3 seconds to 6, 12, 24 and at last 48.
        if (sinceRiseSeconds_ >= 0.0 && sinceRiseSeconds_ < kTakenBackWithinSeconds)
            riseWaitSeconds_ = std::min(riseWaitSeconds_ * 2.0, kLongestRiseWaitSeconds);
        sinceRiseSeconds_ = -1.0;
        StepTo(LevelThatFits(median));
        return true;
    }
    // Level 0 is ruled out before NextScaleUpFits, which reads kScales[level_ - 1].
    if (median >= kQuickFrameMs || level_ == 0 || !NextScaleUpFits(median)) {
        quickSeconds_ = 0.0;
        return false;
    }
    quickSeconds_ += seconds;
    if (quickSeconds_ < riseWaitSeconds_) return false;
    quickSeconds_ = 0.0;
    sinceRiseSeconds_ = 0.0;
    StepTo(level_ - 1);
    return true;
}

double DrawingScaleGovernor::JudgedMedianMs() {
    const auto begin = spell_.begin();
    const auto middle = begin + static_cast<std::ptrdiff_t>(spellFrames_ / 2);
    // Reorders spell_, which OnFrame starts over right after. Frames of 250 ms or more were left
    // out, so a full spell holds at least five.
    std::nth_element(begin, middle, begin + static_cast<std::ptrdiff_t>(spellFrames_));
    return *middle;
}

std::size_t DrawingScaleGovernor::LevelThatFits(double medianMs) const {
    const double scale = kScales[level_];
    // At scale 1 with a median of 40 ms, 0.8 predicts 40 * 0.64 = 25.6 ms, over the 20 aimed at,
    // and 0.64 predicts 16.4, so level 2 is returned. The last level is taken untested.
    std::size_t level = level_ + 1;
    while (level + 1 < kScales.size()) {
        const double share = kScales[level] / scale;
        if (medianMs * share * share <= kAimedFrameMs) break;
        ++level;
    }
    return level;
}

bool DrawingScaleGovernor::NextScaleUpFits(double medianMs) const {
    if (medianMs <= kDisplayPaceMs) return true;
    const double share = kScales[level_ - 1] / kScales[level_];
    return medianMs * share * share <= kSlowFrameMs;
}

void DrawingScaleGovernor::StepTo(std::size_t level) {
    level_ = level;
    settling_ = true;
}

}  // namespace sc
