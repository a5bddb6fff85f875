#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace sc {

class RectTransform;

// Something drawn in a UI rectangle: the base of Image and Text. A graphic with
// raycastTarget takes pointer hits (also when fully transparent), and so hides what is
// under it from the pointer.
class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Colour multiplied in by a button's transition (pressed, disabled); not the colour the
    // game sets.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    // The colour to draw: color x tint, alpha x the canvas groups' alpha.
    glm::vec4 DrawColor() const;
    RectTransform* GetRectTransform() const;

  private:
    glm::vec4 tint_{1.0f};
};

}  // namespace sc
