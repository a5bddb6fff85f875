/*
 * Turns Escape into a click on the current panel's close or back button, so the key runs whatever
 * a tap on that button runs. When no such button can be reached, the key press does nothing here.
 */
#include "ui/ui_back_key.h"

#include "common/panel_switcher.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "ui/ui_tap_reach.h"

namespace sc {

void UIBackKey::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    if (Button* close = ReachableCloseButton()) close->Click();
}

Button* UIBackKey::ReachableCloseButton() const {
    const auto* panels = dynamic_cast<const PanelSwitcher*>(m_uiManager.Get());
    if (!panels) return nullptr;
    // The panel being left may still fade out under the new one: only the current one counts.
    const Transform* panel = GetTransform().GetChild(static_cast<int>(panels->CurrentPanel()));
    if (!panel || !panel->GetGameObject().ActiveSelf()) return nullptr;
    // The names are tried in order. A CloseButton that a tap would not reach does not end the
    // search, so a reachable BackButton can still answer.
    for (const char* name : kCloseButtonNames) {
        const Transform* child = panel->Find(name);
        Button* button = child ? child->GetGameObject().GetComponent<Button>() : nullptr;
        if (button && UITapReach::TapWouldReach(*button)) return button;
    }
    return nullptr;
}

}  // namespace sc
