#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace sc {

// A named shake of the 2D camera controller: random offsets of up to `strength` world units
// per axis, `vibrato` changes of direction per second, each turning back by 180 degrees give
// or take up to `randomness` degrees, fading to nothing over `duration` when `fadeOut` is set.
struct CameraShakePreset {
    std::string name;
    float duration = 0.2f;
    glm::vec2 strength{0.1f, 0.1f};
    float vibrato = 20.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
};

}  // namespace sc
