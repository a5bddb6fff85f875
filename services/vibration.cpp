/*
 * Turns vibration requests in milliseconds and amplitudes into single pulses on the current
 * haptics device. The overloads without an amplitude fill in the default one, and a waveform is
 * reduced to one pulse before it goes through the same Vibrate call.
 */
#include "services/vibration.h"

#include <algorithm>

#include "engine/platform/haptics_system.h"

namespace sc::Ostrel {

namespace {
float Strength(int amplitude) {
    // Tested before the clamp, which would otherwise turn -1 into the weakest pulse, 1/255. An
    // amplitude of 0 does end there, and 300 gives 1.0.
    if (amplitude == Vibration::kDefaultAmplitude) return 1.0f;
    return std::clamp(amplitude, 1, 255) / 255.0f;
}
}  // namespace

void Vibration::Vibrate(long milliseconds) {
    Vibrate(milliseconds, kDefaultAmplitude);
}

void Vibration::Vibrate(long milliseconds, int amplitude) {
    if (milliseconds <= 0) return;
    HapticsSystem::Current().Vibrate(static_cast<int>(milliseconds), Strength(amplitude));
}

void Vibration::CreateWaveform(const std::vector<long>& timings, int repeat) {
    CreateWaveform(timings, std::vector<int>(timings.size(), kDefaultAmplitude), repeat);
}

void Vibration::CreateWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes,
                               int) {
    // Only the "on" segments (odd positions) vibrate; the motor keeps no queue, so the
    // longest pulse stands for the pattern.
    long longest = 0;
    int amplitude = kDefaultAmplitude;
    for (std::size_t i = 1; i < timings.size(); i += 2) {
        // Timings 0, 100, 50, 300 give one pulse of 300 with amplitudes[3]. The strict comparison
        // keeps the first of equal pulses, and with no positive "on" time longest stays 0, which
        // Vibrate ignores.
        if (timings[i] > longest) {
            longest = timings[i];
            amplitude = i < amplitudes.size() ? amplitudes[i] : kDefaultAmplitude;
        }
    }
    Vibrate(longest, amplitude);
}

bool Vibration::HasVibrator() const {
    return HapticsSystem::Current().HasVibrator();
}

void Vibration::Cancel() {
    HapticsSystem::Current().Cancel();
}

}  // namespace sc::Ostrel
