#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace sc {

// On the decline button of an offer panel: keeps the button hidden and disabled for a
// moment each time it is shown, so that the offer is seen first.
class UINoThanks : public Component {
  public:
    static constexpr float kHiddenSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr glm::vec4 kTextColor{255.0f / 255.0f, 247.0f / 255.0f, 231.0f / 255.0f, 1.0f};

    void OnEnable() override;

  private:
    Routine WaitForEnable();
};

}  // namespace sc
