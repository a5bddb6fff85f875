/*
 * Turns what a callback asks for into input events. Poll lends the caller's event list through
 * pending_ while the callback runs, and the held-state setters compare each request with what they
 * remember to decide which event to append.
 */
#include "engine/input/program_input_source.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sc {

void ProgramInputSource::Poll(double unscaledTime, std::vector<InputEvent>& out) {
    // Stop called inside the callback takes effect at the next Poll; events already appended stay.
    if (!callback_ || stopped_) return;
    pending_ = &out;
    callback_(*this, unscaledTime);
    pending_ = nullptr;
}

void ProgramInputSource::SetPointerHeld(bool held) {
    if (!pending_) {
        Log::Warn("ProgramInputSource: input set outside its callback is ignored");
        return;
    }
    // Repeating the same state every frame yields a single down or up event.
    if (held == pointerHeld_) return;
    pointerHeld_ = held;
    Emit(held ? InputEvent::PointerDown(0) : InputEvent::PointerUp(0));
}

void ProgramInputSource::SetPointerHeld(bool held, glm::vec2 at) {
    if (!pending_) {
        Log::Warn("ProgramInputSource: input set outside its callback is ignored");
        return;
    }
    // With no change of state the position still counts, so it goes out as a move.
    if (held == pointerHeld_) {
        Emit(InputEvent::PointerMove(at));
        return;
    }
    pointerHeld_ = held;
    Emit(held ? InputEvent::PointerDown(0, at) : InputEvent::PointerUp(0, at));
}

void ProgramInputSource::MovePointer(glm::vec2 to) {
    if (pending_) Emit(InputEvent::PointerMove(to));
}

void ProgramInputSource::SetKeyHeld(Key key, bool held) {
    if (!pending_ || key == Key::Unknown) return;
    const auto it = std::find(heldKeys_.begin(), heldKeys_.end(), key);
    const bool isHeld = it != heldKeys_.end();
    if (held == isHeld) return;
    if (held) {
        heldKeys_.push_back(key);
        Emit(InputEvent::KeyDown(key));
    } else {
        heldKeys_.erase(it);
        Emit(InputEvent::KeyUp(key));
    }
}

}  // namespace sc
