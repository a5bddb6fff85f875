#pragma once

#include <string>
#include <vector>

#include "engine/audio/sound_voices.h"

namespace sc {

// One effect of the bank. `variants` = 0 names the clip `name` itself; n > 0 makes the clips
// name_00 ... name_(n-1), the names a random pick by count asks for.
struct SoundEffect {
    std::string name{};
    int variants = 0;
    SoundRecipe (*recipe)(int variant) = nullptr;
};

// Every effect of the game, in the order the bank lists them.
const std::vector<SoundEffect>& SoundEffects();

}  // namespace sc
