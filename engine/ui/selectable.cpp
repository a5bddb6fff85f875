/*
 * Follows a press from pointer down to click and keeps the control's look in step with its state.
 * One flag drives the look and drops at release; the other outlives the release, so the click can
 * still tell whether the press began on an interactable control. LateUpdate reapplies the look,
 * which picks up changes of interactability that come without a pointer event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace sc {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
    pressAccepted_ = IsInteractable();
    pressed_ = pressAccepted_;
    ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    ApplyLook();
}

void Selectable::OnPointerClick(const PointerEventData& data) {
    const bool accepted = pressAccepted_ && IsInteractable();
    // Cleared before Pressed runs, so one press is good for one click at most.
    pressAccepted_ = false;
    if (accepted) Pressed(data);
}

void Selectable::LateUpdate() {
    ApplyLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    pressAccepted_ = false;
    RestoreScale();
    if (Graphic* g = ResolveTarget()) g->SetTint(glm::vec4(1.0f));
}

Graphic* Selectable::ResolveTarget() {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::RestoreScale() {
    if (!scaled_) return;
    GetTransform().SetLocalScale(baseScale_);
    scaled_ = false;
}

void Selectable::ApplyLook() {
    const State state = CurrentState();
    if (transition == Transition::ColorTint) {
        if (Graphic* g = ResolveTarget()) {
            g->SetTint(state == State::Pressed    ? pressedColor
                       : state == State::Disabled ? disabledColor
                                                  : normalColor);
        }
    }
    if (transition == Transition::Scale) {
        // The resting scale is captured on entering the pressed state only; capturing it again
        // while held would shrink the object by pressedScale every frame.
        if (state == State::Pressed && !scaled_) {
            baseScale_ = GetTransform().LocalScale();
            GetTransform().SetLocalScale(baseScale_ * pressedScale);
            scaled_ = true;
        } else if (state != State::Pressed) {
            RestoreScale();
        }
    }
}

}  // namespace sc
