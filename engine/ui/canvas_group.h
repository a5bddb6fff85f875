#pragma once

#include "engine/core/component.h"

namespace sc {

// Alpha and input switches for an object and everything under it. Alpha multiplies down the
// tree; interactable and blocksRaycasts must hold in every group up to the first one that
// ignores its parent groups. A non-interactable group still catches pointer hits (unless
// blocksRaycasts is off), so it blocks the buttons under it without reacting itself.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Alpha, interactable and raycast blocking in effect at an object, groups above included.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace sc
