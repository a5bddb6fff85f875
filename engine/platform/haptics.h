#pragma once

namespace sc {

// The device's vibration motor. Amplitude 0..1 (1 = the strongest the device allows).
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds, float amplitude) = 0;
    virtual bool HasVibrator() const = 0;
    virtual void Cancel() {}
};

}  // namespace sc
