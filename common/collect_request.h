#pragma once

#include <glm/vec3.hpp>

#include "common/game_types.h"

namespace sc {

// The argument of the "CollectStart" message to the "EffectPanel" object: one stream of
// flying tokens for `iAmount`, starting at the world position `startPos`.
struct CollectRequest {
    // The object that runs the streams, on the master scene's and the occupy map's canvas.
    static constexpr const char* kEffectPanel = "EffectPanel";

    int iAmount = 0;
    COLLECT_CATEGORY collectCategory = COLLECT_CATEGORY::COIN;
    glm::vec3 startPos{0.0f};
};

}  // namespace sc
