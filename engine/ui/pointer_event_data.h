#pragma once

#include <glm/vec2.hpp>

namespace sc {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};          // since the last event of this press
    GameObject* pressed = nullptr;  // the object that took the press
    bool dragging = false;
};

}  // namespace sc
