/*
 * Turns raw input events into one steady picture of buttons, keys, touches and drag per frame.
 * BeginFrame first drops last frame's edges, then collects events in the order carried, queued,
 * polled, and applies them one by one through Apply. A handler returns false when its event must
 * wait for the next frame; that event and those behind it are then carried over. The drag state is
 * worked out last, from the pointer and button 0 as the applied events left them. The getters only
 * read the result.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/allocation_counter.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace sc {

// The pointer starts at the screen centre until an event places it. lastFramePointer_ copies
// pointer_, which works because pointer_ is declared first in the class.
InputSystem::InputSystem()
    : pointer_(static_cast<float>(Screen::Width()) * 0.5f,
               static_cast<float>(Screen::Height()) * 0.5f),
      lastFramePointer_(pointer_) {}

void InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

// Drops held controls without an up edge, and an active drag without DragEnded. The sources, the
// pointer position and the press position stay as they are.
void InputSystem::Reset() {
    queued_.clear();
    carried_.clear();
    buttons_ = {};
    keys_ = {};
    touches_.clear();
    primaryFinger_ = -1;
    dragStarted_ = dragging_ = dragEnded_ = false;
    dragDelta_ = {0.0f, 0.0f};
}

void InputSystem::BeginFrame() {
    StartFrame();
    // Kept between frames (GatherEvents trades it with the carried list): no frame allocates.
    std::vector<InputEvent>& events = frameEvents_;
    // Must be empty before GatherEvents swaps it with carried_, or last frame's events would
    // return as carried ones.
    events.clear();
    GatherEvents(events);
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (Apply(events[i])) continue;
        // The whole tail waits, not just the refused event, so that order is kept. With press A,
        // release A, press B in one batch, this frame applies press A and the next applies the
        // other two.
        carried_.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
        break;
    }
    UpdateDrag();
}

void InputSystem::StartFrame() {
    for (auto& b : buttons_) b.down = b.up = false;
    for (auto& k : keys_) k.down = k.up = false;
    // Lifted touches stay readable for the frame they ended in and go here. This has to come
    // before the loop below, which would turn them back into Stationary touches.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    dragStarted_ = dragEnded_ = false;
    dragDelta_ = {0.0f, 0.0f};
    // Taken before any event of this frame moves the pointer, so UpdateDrag can measure this
    // frame's movement.
    lastFramePointer_ = pointer_;
}

void InputSystem::GatherEvents(std::vector<InputEvent>& events) {
    // Carried events happened before anything that arrived since, so they go first.
    events.swap(carried_);
    events.insert(events.end(), queued_.begin(), queued_.end());
    queued_.clear();
    const double now = Time::UnscaledSeconds();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto& source : sources_) source->Poll(now, events);
    pollAllocations_ = AllocationCounter::Count() - before;
    // Finished sources are removed only after polling, so the events of their last poll are
    // already in the list.
    std::erase_if(sources_, [](const auto& s) { return s->Finished(); });
}

bool InputSystem::Apply(const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::PointerDown:
            return ApplyButton(event.id, true, event);
        case T::PointerUp:
            return ApplyButton(event.id, false, event);
        case T::PointerMove:
            pointer_ = event.position;
            return true;
        case T::TouchBegin:
            return ApplyTouchBegin(event);
        case T::TouchMove:
            ApplyTouchMove(event);
            return true;
        case T::TouchEnd:
            return ApplyTouchEnd(event, TouchPhase::Ended);
        case T::TouchCancel:
            return ApplyTouchEnd(event, TouchPhase::Canceled);
        case T::KeyDown:
            return ApplyKey(event.key, true);
        case T::KeyUp:
            return ApplyKey(event.key, false);
    }
    return true;
}

bool InputSystem::ApplyButton(int button, bool press, const InputEvent& event) {
    // An unknown button counts as handled: returning false would carry the event again each frame
    // and hold up everything behind it.
    if (button < 0 || button >= kMouseButtons) return true;
    ControlState& b = buttons_[button];
    if (b.held == press) {
        if (event.hasPosition) pointer_ = event.position;
        return true;  // a repeated press or a release of a free button changes nothing
    }
    // Checked before the pointer moves, so a refused event changes nothing and can be applied
    // whole next frame.
    if (b.Changed()) return false;
    if (event.hasPosition) pointer_ = event.position;
    b.held = press;
    (press ? b.down : b.up) = true;
    if (button == 0 && press) pressPosition_ = pointer_;
    return true;
}

bool InputSystem::ApplyKey(Key key, bool press) {
    const int index = static_cast<int>(key);
    if (key == Key::Unknown || index < 0 || index >= static_cast<int>(Key::Count)) return true;
    ControlState& k = keys_[index];
    if (k.held == press) return true;
    if (k.Changed()) return false;
    k.held = press;
    (press ? k.down : k.up) = true;
    return true;
}

Touch* InputSystem::FindTouch(int finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// The finger becomes primary, and so drives button 0 and the pointer, only if no other finger is
// primary and button 0 is free. Further fingers are just tracked as touches, and none of them
// takes over when the primary one lifts.
bool InputSystem::ApplyTouchBegin(const InputEvent& event) {
    if (Touch* existing = FindTouch(event.id)) {
        if (existing->phase == TouchPhase::Ended || existing->phase == TouchPhase::Canceled)
            return false;  // the same finger lifted this frame: begin again next frame
        return true;
    }
    const bool becomesPrimary = primaryFinger_ < 0 && !buttons_[0].held;
    // Button 0 was released this frame, so the new press has to wait. Testing it before the touch
    // is added means the ApplyButton call below cannot be refused.
    if (becomesPrimary && buttons_[0].Changed()) return false;
    Touch t;
    t.fingerId = event.id;
    t.position = event.position;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    if (becomesPrimary) {
        primaryFinger_ = event.id;
        ApplyButton(0, true, event);
    }
    return true;
}

void InputSystem::ApplyTouchMove(const InputEvent& event) {
    Touch* t = FindTouch(event.id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Several moves in one frame add up: from x = 10 to 14 to 20 gives 4 + 6 = 10.
    t->deltaPosition += event.position - t->position;
    t->position = event.position;
    // A touch that began this frame keeps its Began phase even if it also moves.
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    if (event.id == primaryFinger_) pointer_ = event.position;
}

bool InputSystem::ApplyTouchEnd(const InputEvent& event, TouchPhase phase) {
    Touch* t = FindTouch(event.id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
    const bool primary = event.id == primaryFinger_;
    // Tested before the touch is altered, so that the finger and button 0 are released in the same
    // frame.
    if (primary && buttons_[0].Changed()) return false;
    if (t->phase == TouchPhase::Began) return false;  // a began touch is seen for one frame
    if (event.hasPosition) {
        t->deltaPosition += event.position - t->position;
        t->position = event.position;
    }
    t->phase = phase;
    if (primary) {
        primaryFinger_ = -1;
        // A cancel carries no position, so the release of button 0 is given the finger's last
        // known one.
        InputEvent up = event;
        if (!event.hasPosition) {
            up.position = t->position;
            up.hasPosition = true;
        }
        ApplyButton(0, false, up);
    }
    return true;
}

void InputSystem::UpdateDrag() {
    const ControlState& primary = buttons_[0];
    // The last frame of a drag still reports the movement made up to the release.
    if (primary.up && dragging_) {
        dragging_ = false;
        dragEnded_ = true;
        dragDelta_ = pointer_ - lastFramePointer_;
        return;
    }
    if (!primary.held) return;
    if (primary.down) lastFramePointer_ = pressPosition_;
    // The distance must exceed the threshold: at 10 pixels, a move of exactly 10 starts nothing.
    if (!dragging_ && glm::length(pointer_ - pressPosition_) > dragThreshold_) {
        dragging_ = true;
        dragStarted_ = true;
        // The first delta runs from the press point, so no travel is lost below the threshold.
        // Pressed at x = 100 and seen at 106, 112 and 115 on later frames, the deltas are 0, 12
        // and 3, adding up to the full 15.
        dragDelta_ = pointer_ - pressPosition_;
        return;
    }
    if (dragging_) dragDelta_ = pointer_ - lastFramePointer_;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].down;
}
bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].held;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].up;
}

bool InputSystem::GetKeyDown(Key key) const {
    // Values of 0 or less, and Key::Count or more, read as not pressed, which keeps the index
    // inside keys_.
    const int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(Key::Count) && keys_[i].down;
}
bool InputSystem::GetKey(Key key) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(Key::Count) && keys_[i].held;
}
bool InputSystem::GetKeyUp(Key key) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(Key::Count) && keys_[i].up;
}
bool InputSystem::AnyKeyDown() const {
    for (const auto& k : keys_)
        if (k.down) return true;
    for (const auto& b : buttons_)
        if (b.down) return true;
    return false;
}

// Returns a copy. An index may refer to another finger next frame, once ended touches are removed;
// fingerId is what identifies a finger across frames.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

}  // namespace sc
