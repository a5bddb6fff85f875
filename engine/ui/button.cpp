/*
 * Fires onClick from code or pointer; only Click tests IsInteractable here.
 */
#include "engine/ui/button.h"

namespace sc {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::Pressed(const PointerEventData& /*data*/) {
    onClick.Invoke();
}

}  // namespace sc
