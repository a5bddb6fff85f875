/*
 * Sends vibration to a game controller, or to a plain haptic device when there is no controller.
 * Controller() chooses the target anew on each call, so with shared gamepads the rumble follows
 * the active pad; otherwise the controller opened at construction is used.
 */
#include "engine/platform/sdl/sdl_haptics.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_gamepads.h"

namespace sc {

SdlHaptics::SdlHaptics(const SdlGamepads* gamepads) : gamepads_(gamepads) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::Info("No vibration: {}", SDL_GetError());
        return;
    }
    initedSubsystem_ = true;
    OpenDevice();
}

// Both handles must be closed before the subsystems they belong to shut down.
SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (controller_) SDL_GameControllerClose(controller_);
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

_SDL_GameController* SdlHaptics::Controller() const {
    return gamepads_ ? gamepads_->Active() : controller_;
}

void SdlHaptics::OpenDevice() {
    // The window's gamepads are opened by SdlGamepads as they are plugged in.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_ && !gamepads_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    // With shared gamepads controller_ stays null, so the haptic device is still opened and serves
    // while no pad is connected.
    if (controller_) return;
    if (SDL_NumHaptics() <= 0) return;
    haptic_ = SDL_HapticOpen(0);
    // A device without simple rumble is closed again, so a non-null haptic_ is always ready to
    // play.
    if (haptic_ &&
        (SDL_HapticRumbleSupported(haptic_) != SDL_TRUE || SDL_HapticRumbleInit(haptic_) != 0)) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

void SdlHaptics::Vibrate(int milliseconds, float amplitude) {
    if (milliseconds <= 0) return;
    const float a = std::clamp(amplitude, 0.0f, 1.0f);
    if (_SDL_GameController* controller = Controller()) {
        // Scales to SDL's 16-bit range, 0.5 giving 32768, and drives both motors equally.
        const auto strength = static_cast<Uint16>(std::lround(a * 0xFFFF));
        SDL_GameControllerRumble(controller, strength, strength, static_cast<Uint32>(milliseconds));
    } else if (haptic_) {
        SDL_HapticRumblePlay(haptic_, a, static_cast<Uint32>(milliseconds));
    }
}

bool SdlHaptics::HasVibrator() const {
    return Controller() != nullptr || haptic_ != nullptr;
}

void SdlHaptics::Cancel() {
    if (_SDL_GameController* controller = Controller())
        SDL_GameControllerRumble(controller, 0, 0, 0);
    // Both targets are stopped, since a pad may have been plugged in after the haptic device began
    // to vibrate.
    if (haptic_) SDL_HapticRumbleStop(haptic_);
}

}  // namespace sc
