#pragma once

#include "engine/platform/haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace sc {

class SdlGamepads;

// Vibration through SDL: a game controller's rumble when one is attached, else the first
// haptic device's rumble; silent when there is neither (desktops without a pad). Given the
// window's gamepads, it rumbles the pad played last, also one plugged in while playing.
class SdlHaptics : public Haptics {
  public:
    explicit SdlHaptics(const SdlGamepads* gamepads = nullptr);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Vibrate(int milliseconds, float amplitude) override;
    bool HasVibrator() const override;
    void Cancel() override;

  private:
    void OpenDevice();
    _SDL_GameController* Controller() const;

    const SdlGamepads* gamepads_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    bool initedSubsystem_ = false;
};

}  // namespace sc
