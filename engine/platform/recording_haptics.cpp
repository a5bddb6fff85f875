/*
 * Appends every request of positive length to a list in memory, clamping its amplitude to 0..1.
 */
#include "engine/platform/recording_haptics.h"

#include <algorithm>

namespace sc {

void RecordingHaptics::Vibrate(int milliseconds, float amplitude) {
    if (milliseconds <= 0) return;
    pulses_.push_back({milliseconds, std::clamp(amplitude, 0.0f, 1.0f)});
}

}  // namespace sc
