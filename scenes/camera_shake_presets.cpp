/*
 * Holds the shake table, built on the first call; callers pick by index, so append new presets at
 * the end.
 */
#include "scenes/camera_shake_presets.h"

namespace sc {

const std::vector<CameraShakePreset>& CameraShakePresets() {
    static const std::vector<CameraShakePreset> presets = {
        {"BlockedShot", 0.15f, {0.12f, 0.12f}, 25.0f, 90.0f, true},
        {"HeavyHit", 0.3f, {0.3f, 0.25f}, 20.0f, 90.0f, true},
        {"Impact", 0.5f, {0.6f, 0.5f}, 15.0f, 60.0f, true},
    };
    return presets;
}

}  // namespace sc
