/*
 * Keeps the on/off state and mirrors it in the graphic's active flag.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace sc {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // Listeners run last, when state and graphic already agree; setting the same value again never
    // reaches them.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::Pressed(const PointerEventData& /*data*/) {
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

}  // namespace sc
