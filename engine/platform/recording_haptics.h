#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/haptics.h"

namespace sc {

// Vibrates nothing and records each request; the default device of headless runs and tests.
class RecordingHaptics : public Haptics {
  public:
    struct Pulse {
        int milliseconds = 0;
        float amplitude = 0.0f;
    };

    // Room for the pulses of a long headless run, so that recording one allocates nothing.
    RecordingHaptics() { pulses_.reserve(kPulseRoom); }

    void Vibrate(int milliseconds, float amplitude) override;
    bool HasVibrator() const override { return true; }
    void Cancel() override { ++cancels_; }

    const std::vector<Pulse>& Pulses() const { return pulses_; }
    int Cancels() const { return cancels_; }
    void Clear() { pulses_.clear(); }

  private:
    static constexpr std::size_t kPulseRoom = 4096;

    std::vector<Pulse> pulses_;
    int cancels_ = 0;
};

}  // namespace sc
