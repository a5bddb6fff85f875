#pragma once

#include <vector>

#include "engine/camera/camera_shake_preset.h"

namespace sc {

// The game's named shakes of the 2D camera controller. Preset 0 is the short knock of a shot
// blocked by the shield; 1 is a heavy hit; 2 a large impact.
const std::vector<CameraShakePreset>& CameraShakePresets();

}  // namespace sc
