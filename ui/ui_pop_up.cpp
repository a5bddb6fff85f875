/*
 * Fires a one-shot animator trigger at each activation; without an animator on the object it only
 * logs a warning.
 */
#include "ui/ui_pop_up.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

void UIPopUp::OnEnable() {
    if (auto* animator = GetGameObject().GetComponent<Animator>())
        animator->SetTrigger("PopUp");
    else
        Log::Warn("UIPopUp: \"{}\" has no animator", Name());
}

}  // namespace sc
