/*
 * Shows one child piece per land level above 1 and animates the piece a raise has just added.
 */
#include "occupy/occupy_land.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace sc {

void OccupyLand::RefreshLandMesh(int iLevel) {
    Transform& t = GetTransform();
    for (int k = 0; k < t.ChildCount(); ++k)
        t.GetChild(k)->GetGameObject().SetActive(k <= iLevel - 2);
}

void OccupyLand::LandLevelUp(int iLevel) {
    // The pieces are switched first, so the new one is active when its animator gets the trigger.
    RefreshLandMesh(iLevel);
    const int added = iLevel - 2;
    // Level 1 gives -1 and a level beyond the last piece gives an index past the children; neither
    // has a piece to animate.
    if (added < 0 || added >= GetTransform().ChildCount()) return;
    if (Animator* animator =
            GetTransform().GetChild(added)->GetGameObject().GetComponent<Animator>())
        animator->SetTrigger("up");
}

int OccupyLand::ShownPieces() const {
    int shown = 0;
    for (Transform* child : GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) ++shown;
    return shown;
}

}  // namespace sc
