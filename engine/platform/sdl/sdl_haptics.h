#pragma once

#include "engine/platform/haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace sc {

// Vibration through SDL: a game controller's rumble when one is attached, else the first
// haptic device's rumble; silent when there is neither (desktops without a pad).
class SdlHaptics : public Haptics {
  public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Vibrate(int milliseconds, float amplitude) override;
    bool HasVibrator() const override;
    void Cancel() override;

  private:
    void OpenDevice();

    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    bool initedSubsystem_ = false;
};

}  // namespace sc
