/*
 * Raises an animator flag at each activation, and nothing here lowers it; without an animator it
 * only logs a warning.
 */
#include "ui/ui_poing.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

void UIPoing::OnEnable() {
    if (auto* animator = GetGameObject().GetComponent<Animator>())
        animator->SetBool("Poing", true);
    else
        Log::Warn("UIPoing: \"{}\" has no animator", Name());
}

}  // namespace sc
