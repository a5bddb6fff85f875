#pragma once

#include <vector>

namespace sc::Ostrel {

// The device's vibrator, through the engine's haptics device. Amplitudes are 1–255 as the
// phone platform counts them; -1 (the default amplitude) means the device's own strength.
class Vibration {
  public:
    static constexpr int kDefaultAmplitude = -1;

    void Vibrate(long milliseconds);
    void Vibrate(long milliseconds, int amplitude);
    // A waveform: alternating off and on durations. `repeat` is ignored: a desktop pad
    // cannot loop a pattern on its own, and the game never asks for it.
    void CreateWaveform(const std::vector<long>& timings, int repeat);
    void CreateWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes,
                        int repeat);
    bool HasVibrator() const;
    bool HasAmplituideControl() const { return true; }
    void Cancel();
};

}  // namespace sc::Ostrel
