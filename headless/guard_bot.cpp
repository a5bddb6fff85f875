#include "headless/guard_bot.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"

namespace sc {

bool GuardBot::ShotIsClose() {
    GameObject* flying = GameObject::Find("Flying");
    GameObject* knight = GameObject::Find("Player");
    if (!flying || !knight) return false;
    // About the knight's chest: where a shot from above would strike him.
    const glm::vec3 at = knight->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    for (Transform* shot : flying->GetTransform().Children()) {
        if (!shot->GetGameObject().ActiveInHierarchy()) continue;
        if (glm::distance(shot->Position(), at) < kGuardDistance) return true;
    }
    return false;
}

}  // namespace sc
