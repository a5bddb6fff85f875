#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sc {

// The components of type T on objects active in the hierarchy, in creation order — what
// FindObjectsOfType<T>() returns — read from the engine's per-type list, so a bot that looks
// every frame scans only the few of that type, not every component, and `out` keeps its room.
template <typename T>
void ActiveComponentsOfType(std::vector<T*>& out) {
    out.clear();
    for (Component* component : Engine::Current().ComponentsOfType<T>())
        if (component->GetGameObject().ActiveInHierarchy())
            out.push_back(static_cast<T*>(component));
}

}  // namespace sc
