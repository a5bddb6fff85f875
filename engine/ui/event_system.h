#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_event_data.h"

namespace sc {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputField;

// Routes the primary pointer to the UI. Each frame (BeginFrame) it fits the canvases to the
// screen and, when a pointer source is set, feeds the pointer through ProcessPointer. A hit
// is the topmost graphic with raycastTarget under the point whose canvas groups block
// raycasts; its handlers are found from it upwards. A click needs press and release over the
// same handler; a press that moves more than dragThreshold pixels begins a drag on the
// nearest drag handler (and, when that is another object, the press is cancelled: no click).
class EventSystem : public EngineSystem {
  public:
    struct PointerSample {
        glm::vec2 position{0.0f};  // pixels, origin bottom-left
        bool down = false;         // went down this frame
        bool up = false;           // went up this frame
    };
    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
    };

    float dragThreshold = 10.0f;

    EventSystem();

    // The event system of the current engine.
    static EventSystem& Current();

    // One pointer update: position, and whether the button went down / up in this frame.
    void ProcessPointer(glm::vec2 position, bool down, bool up);
    // The engine's input, read at the start of each frame; unset in tests that call
    // ProcessPointer themselves.
    void SetPointerSource(std::function<PointerSample()> source);

    // Whether the pointer (its last known position) is over a UI element that takes hits.
    bool IsPointerOverGameObject() const;
    bool IsPointerOver(glm::vec2 position) const;
    // Hits under a point, topmost first.
    std::vector<Hit> RaycastAll(glm::vec2 position) const;
    Hit Raycast(glm::vec2 position) const;
    bool IsPointerHeld() const { return held_; }

    InputField* FocusedInputField() const;
    void SetFocusedInputField(InputField* field);

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // The live canvases appended to `out`, a list the caller keeps.
    void AppendCanvases(std::vector<Canvas*>& out) const;
    std::uint64_t NextCanvasSequence() { return ++canvasSequence_; }
    void RefreshCanvases();

    void BeginFrame() override;

  private:
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);

    std::function<PointerSample()> source_;
    std::vector<Handle<Canvas>> canvases_;
    std::uint64_t canvasSequence_ = 0;
    Handle<Component> focused_;
    Handle<Component> pressTarget_;  // takes up and click
    Handle<Component> dragTarget_;
    Handle<GameObject> pressObject_;
    PointerEventData data_;
    glm::vec2 position_{-1.0f};
    bool hasPosition_ = false;
    bool held_ = false;
    bool eligibleForClick_ = false;
    glm::vec2 lastSourcePosition_{0.0f};
    bool hasSourcePosition_ = false;
};

}  // namespace sc
