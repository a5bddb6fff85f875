/*
 * Turns pointer samples into press, drag, release and click calls on UI components, and keeps the
 * canvas list and the focused text field. BeginFrame refreshes the canvases, reads the source and
 * calls ProcessPointer, which splits the sample into PointerDown, PointerMove and PointerUp. A
 * press raycasts once and stores its targets in handles; later steps use those until PointerUp
 * clears them. data_ is the one event record that a whole press shares, so its position must be
 * updated before a handler sees it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_traversal.h"

namespace sc {

namespace {

// Walks from the object up through its parents and returns the first active, enabled component
// that implements I. A disabled handler is passed over, so an ancestor can take the event instead.
// The result is a Component because that is what the target handles store.
template <typename I>
Component* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

// Casts across from Component to a handler interface. Null when the handle is empty or the
// component lacks I, which is what makes the begin, end and up handlers optional.
template <typename I>
I* As(const Handle<Component>& h) {
    return dynamic_cast<I*>(h.Get());
}

}  // namespace

EventSystem::EventSystem() {
    // The input system must exist first so that its frame starts before this one reads it.
    InputSystem& input = Engine::Current().GetSystem<InputSystem>();
    input.SetPointerOverUiQuery([this](glm::vec2 p) { return IsPointerOver(p); });
    source_ = [&input] {
        return PointerSample{input.MousePosition(), input.GetMouseButtonDown(0),
                             input.GetMouseButtonUp(0)};
    };
}

EventSystem& EventSystem::Current() {
    return Engine::Current().GetSystem<EventSystem>();
}

// Forgets the last position so that the new source's first sample is not taken for a move. An
// empty function leaves BeginFrame with only the canvas refresh.
void EventSystem::SetPointerSource(std::function<PointerSample()> source) {
    source_ = std::move(source);
    hasSourcePosition_ = false;
}

void EventSystem::BeginFrame() {
    RefreshCanvases();
    if (!source_) return;
    const PointerSample s = source_();
    // Only changes of the input count, so tests that call ProcessPointer are not overridden.
    const bool moved = hasSourcePosition_ && s.position != lastSourcePosition_;
    lastSourcePosition_ = s.position;
    hasSourcePosition_ = true;
    if (s.down || s.up || moved) ProcessPointer(s.position, s.down, s.up);
}

void EventSystem::ProcessPointer(glm::vec2 position, bool down, bool up) {
    if (down) {
        // A second press while one is still held first finishes the old one at its last position,
        // so that its targets get their release.
        if (held_) PointerUp(position_);
        PointerDown(position);
    } else {
        PointerMove(position);
    }
    // Down and up in one sample run as a full press and release, so a quick tap still clicks.
    if (up && held_) PointerUp(position);
    position_ = position;
    hasPosition_ = true;
}

void EventSystem::PointerDown(glm::vec2 position) {
    position_ = position;
    hasPosition_ = true;
    held_ = true;
    const Hit hit = Raycast(position);
    if (InputField* field = FocusedInputField()) {
        const bool onField =
            hit.object && hit.object->GetTransform().IsChildOf(field->GetTransform());
        // Runs before the new press is delivered, so onEndEdit listeners have run by the time the
        // pressed control reacts.
        if (!onField && hit.object != &field->GetGameObject()) field->DeactivateInputField();
    }
    Component* press = FindHandler<IPointerDownHandler>(hit.object);
    // An object with only a click handler must still become the press target, because PointerUp
    // requires one for a click.
    if (!press) press = FindHandler<IPointerClickHandler>(hit.object);
    pressTarget_ = press;
    pressObject_ = press ? &press->GetGameObject() : nullptr;
    dragTarget_ = FindHandler<IDragHandler>(hit.object);
    eligibleForClick_ = true;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    data_.pressed = pressObject_.Get();
    if (auto* h = As<IPointerDownHandler>(pressTarget_)) h->OnPointerDown(data_);
}

void EventSystem::PointerMove(glm::vec2 position) {
    position_ = position;
    hasPosition_ = true;
    if (!held_) return;
    // Measured from the previous event, not from the press. With the threshold at 10, a press at x
    // 100 moved to 106 and then 112 starts dragging at 112, and the first OnDrag gets a delta of
    // 6.
    data_.delta = position - data_.position;
    data_.position = position;
    if (!dragTarget_) return;
    if (!data_.dragging && glm::distance(position, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        if (auto* h = As<IBeginDragHandler>(dragTarget_)) h->OnBeginDrag(data_);
        // The drag takes over from a different press component: that one gets its release now and
        // is dropped, so PointerUp neither releases it again nor clicks.
        if (pressTarget_ && pressTarget_.Get() != dragTarget_.Get()) {
            if (auto* h = As<IPointerUpHandler>(pressTarget_)) h->OnPointerUp(data_);
            pressTarget_.Reset();
            eligibleForClick_ = false;
        }
    }
    // ProcessPointer and PointerUp both call PointerMove for a release; the zero delta of the
    // second call sends no extra OnDrag.
    if (data_.dragging && data_.delta != glm::vec2(0.0f))
        if (auto* h = As<IDragHandler>(dragTarget_)) h->OnDrag(data_);
}

void EventSystem::PointerUp(glm::vec2 position) {
    // Done while held_ is still true, so the last stretch of movement can still begin or continue
    // a drag.
    PointerMove(position);
    held_ = false;
    if (auto* h = As<IPointerUpHandler>(pressTarget_)) h->OnPointerUp(data_);
    // Looked up after OnPointerUp, so the click goes by the UI as that handler left it.
    Component* click = FindHandler<IPointerClickHandler>(Raycast(position).object);
    if (eligibleForClick_ && click && pressTarget_ && &click->GetGameObject() == pressObject_.Get())
        dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(data_);
    if (data_.dragging)
        if (auto* h = As<IEndDragHandler>(dragTarget_)) h->OnEndDrag(data_);
    data_.dragging = false;
    pressTarget_.Reset();
    dragTarget_.Reset();
    pressObject_.Reset();
    eligibleForClick_ = false;
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(glm::vec2 position) const {
    std::vector<Hit> hits;
    const auto nodes = UiTraversal::Collect();
    // Reverse order puts the graphics drawn last, on top, first in the result.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(position)) continue;
        RectTransform* rt = g->GetRectTransform();
        if (!rt || !rt->ContainsScreenPoint(position)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->GetGameObject())) continue;
        hits.push_back({g, &g->GetGameObject()});
    }
    return hits;
}

EventSystem::Hit EventSystem::Raycast(glm::vec2 position) const {
    auto hits = RaycastAll(position);
    return hits.empty() ? Hit{} : hits.front();
}

bool EventSystem::IsPointerOver(glm::vec2 position) const {
    return Raycast(position).graphic != nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return hasPosition_ && IsPointerOver(position_);
}

InputField* EventSystem::FocusedInputField() const {
    auto* field = dynamic_cast<InputField*>(focused_.Get());
    return field && field->IsFocused() ? field : nullptr;
}

void EventSystem::SetFocusedInputField(InputField* field) {
    InputField* previous = FocusedInputField();
    // Stored before the old field is deactivated, so that its onEndEdit listeners already see the
    // new field as the focused one.
    focused_ = field;
    if (previous && previous != field) previous->DeactivateInputField();
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    for (const auto& h : canvases_)
        if (h.Get() == canvas) return;
    canvases_.push_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Also drops handles whose canvas no longer exists.
    std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h.Get() == canvas; });
}

void EventSystem::AppendCanvases(std::vector<Canvas*>& out) const {
    for (const auto& h : canvases_)
        if (Canvas* c = h.Get()) out.push_back(c);
}

void EventSystem::RefreshCanvases() {
    // Index loop over the handles: no list per frame, and a refresh may register canvases.
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].Get(); c && c->IsActiveAndEnabled()) c->Refresh();
}

}  // namespace sc
