/*
 * Answers whether a tap at a button's centre would land on it, by casting a ray through the UI
 * there and looking at what is hit. A focused input field also makes the answer no.
 */
#include "ui/ui_tap_reach.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace sc::UITapReach {

namespace {
// Climbs from the hit object to the root, starting with the object itself, so a hit on a button's
// label counts as the button. A null object gives false.
bool IsUnder(const GameObject* object, const GameObject& ancestor) {
    for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}
}  // namespace

bool TapWouldReach(const Selectable& button) {
    if (!button.IsInteractable() || InputField::Focused()) return false;
    const RectTransform* rect = button.GetGameObject().GetComponent<RectTransform>();
    if (!rect) return false;
    const EventSystem::Hit hit = EventSystem::Current().Raycast(rect->ScreenRect().Center());
    return IsUnder(hit.object, button.GetGameObject());
}

}  // namespace sc::UITapReach
