/*
 * Holds back a button after each activation: WaitForEnable disables it, makes its label
 * transparent, waits, fades the label in and then accepts presses. OnEnable restarts the routine,
 * so each showing gets the full 3 + 0.5 = 3.5 s.
 */
#include "ui/ui_no_thanks.h"

#include "common/child_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace sc {

namespace {
Text* LabelOf(const Transform& button) {
    Transform* child = button.GetChild(ButtonChildren::kLabel);
    return child ? child->GetGameObject().GetComponent<Text>() : nullptr;
}
}  // namespace

void UINoThanks::OnEnable() {
    StopRoutine("WaitForEnable");
    StartRoutine("WaitForEnable", WaitForEnable());
}

Routine UINoThanks::WaitForEnable() {
    // Handles, because the button or label may be destroyed during the waits; both are tested
    // again afterwards.
    Handle<Button> button(GetGameObject().GetComponent<Button>());
    Handle<Text> label(LabelOf(GetTransform()));
    if (!button) Log::Warn("UINoThanks on '{}' has no button", Name());
    if (button) button->interactable = false;
    glm::vec4 hidden = kTextColor;
    hidden.w = 0.0f;
    if (label) {
        // A fade left from an earlier showing would keep writing its colour over the hidden one.
        Tweens::Kill(label.Get());
        label->color = hidden;
    }
    co_await WaitForSeconds(kHiddenSeconds);
    if (label)
        Tweens::ToColor([label, hidden] { return label ? label->color : hidden; },
                        [label](const glm::vec4& c) {
                            if (label) label->color = c;
                        },
                        kTextColor, kFadeSeconds)
            .SetTarget(label.Get())
            .SetLink(label->GetGameObject());
    // Lasts as long as the fade, so the button works only once its label is opaque.
    co_await WaitForSeconds(kFadeSeconds);
    if (button) button->interactable = true;
}

}  // namespace sc
