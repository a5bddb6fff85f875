#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace sc {

// A cloud of the level's sky: drifts sideways and, once it has left the screen by more than
// its own width, starts again where it began.
class Cloud : public Component {
  public:
    static constexpr float kRandomSpeedMin = 0.1f;
    static constexpr float kRandomSpeedMax = 0.2f;

    bool m_bMoveRight = true;
    // World units per second; 0 draws a speed once, when the cloud is created.
    float m_fSpecifySpeed = 0.0f;
    float m_fMoveSpeed = 0.0f;
    glm::vec3 m_originPos{0.0f};
    // The sprite's width in screen pixels: how far it must leave the screen before it wraps.
    float m_fSpriteWidth = 0.0f;

    void Awake() override;
    void OnEnable() override;

  private:
    Routine Move();
    void Drift(float dt);
    glm::vec3 Right() const;
    bool IsOffScreen() const;
};

}  // namespace sc
