#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace sc {

// A background picture of the level that changes with the stage kind.
class BackgroundObj : public Component {
  public:
    // One look per stage kind (NORMAL, RARE, EPIC).
    struct SpriteImage {
        glm::vec2 size{1.0f};
        glm::vec4 color{1.0f};
    };
    std::vector<SpriteImage> m_sprite_Image;

    void Awake() override;
    void RefreshImage(int iIdx);
};

}  // namespace sc
