#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_source.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace sc {

// The state of pointer, touches and keys for one frame. BeginFrame takes the events queued
// since the last frame and those of every source, and latches the edges: a button that went
// down (or up) reports it for exactly this frame. A control changes at most once per frame;
// a second change in the same frame (a press and release between two frames) is carried to
// the next frame, so that every press and every release is seen once.
class InputSystem : public EngineSystem {
  public:
    static constexpr int kMouseButtons = 3;

    InputSystem();

    // The platform feed (SDL) pushes what it receives here; it takes effect next BeginFrame.
    void QueueEvent(const InputEvent& event) { queued_.push_back(event); }
    void AddSource(std::unique_ptr<InputSource> source);
    void ClearSources() { sources_.clear(); }
    // Forgets every held control and pending event (e.g. when the window loses focus).
    void Reset();

    void BeginFrame() override;
    // Heap allocations the sources made while polled this frame: a program or bot playing is
    // not the game's own cost, and is counted apart from it.
    std::uint64_t LastPollAllocations() const { return pollAllocations_; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return pointer_; }
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const;
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // An empty touch for an index out of range.
    Touch GetTouch(int index) const;

    // A drag is the primary button held and moved further than DragThreshold() pixels.
    bool DragStarted() const { return dragStarted_; }
    bool IsDragging() const { return dragging_; }
    bool DragEnded() const { return dragEnded_; }
    glm::vec2 DragStartPosition() const { return pressPosition_; }
    // Pointer movement of this frame while dragging (pixels), zero otherwise.
    glm::vec2 DragDelta() const { return dragDelta_; }
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The UI toolkit answers whether a screen point lies over one of its elements.
    void SetPointerOverUiQuery(std::function<bool(glm::vec2)> query) {
        overUiQuery_ = std::move(query);
    }
    bool IsPointerOverUi() const { return overUiQuery_ && overUiQuery_(pointer_); }
    bool IsPointerOverUi(glm::vec2 screen) const { return overUiQuery_ && overUiQuery_(screen); }

  private:
    struct ControlState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool Changed() const { return down || up; }
    };

    void StartFrame();
    void GatherEvents(std::vector<InputEvent>& events);
    // False when the event would change a control a second time this frame.
    bool Apply(const InputEvent& event);
    bool ApplyButton(int button, bool press, const InputEvent& event);
    bool ApplyKey(Key key, bool press);
    bool ApplyTouchBegin(const InputEvent& event);
    bool ApplyTouchEnd(const InputEvent& event, TouchPhase phase);
    void ApplyTouchMove(const InputEvent& event);
    Touch* FindTouch(int finger);
    void UpdateDrag();

    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> carried_;
    std::vector<InputEvent> frameEvents_;
    std::uint64_t pollAllocations_ = 0;  // BeginFrame's, kept for its room
    std::array<ControlState, kMouseButtons> buttons_{};
    std::array<ControlState, static_cast<int>(Key::Count)> keys_{};
    std::vector<Touch> touches_;
    int primaryFinger_ = -1;  // the finger that acts as mouse button 0
    glm::vec2 pointer_{0.0f};
    glm::vec2 lastFramePointer_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 dragDelta_{0.0f};
    float dragThreshold_ = 10.0f;
    bool dragStarted_ = false;
    bool dragging_ = false;
    bool dragEnded_ = false;
    std::function<bool(glm::vec2)> overUiQuery_;
};

}  // namespace sc
