#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sc::UILastingOverlay {

// For an overlay on a root canvas that survives scene loads: the first copy is kept across
// loads and true is returned; a copy brought by a reload of the master scene destroys itself
// and false is returned.
template <class T>
bool KeepFirstCopy(T& overlay) {
    GameObject& object = overlay.GetGameObject();
    if (FindObjectsOfType<T>().size() > 1) {
        Destroy(&object);
        return false;
    }
    Scenes().DontDestroyOnLoad(object);
    return true;
}

}  // namespace sc::UILastingOverlay
