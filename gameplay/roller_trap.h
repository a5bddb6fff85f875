#pragma once

#include <glm/gtc/quaternion.hpp>

#include "gameplay/trap.h"

namespace sc {

// A bar that spins in front of the ladder without end while the stage is under way; a
// left-facing floor spins it the other way round from a right-facing one.
class RollerTrap : public Trap {
  public:
    static constexpr float kQuarterTurn = 90.0f;

    // Editor-set: spin cycles (quarter turns) per second.
    float m_fRollerSpeed = 0.5f;

    void ActiveTrap(bool bStart) override;
    // Degrees the roller has turned about its own axis since it was last at rest.
    float SpinAngle() const { return m_fSpin; }

  private:
    void RememberRest(const Transform& roller);

    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_bHasRest = false;
    float m_fSpin = 0.0f;
};

}  // namespace sc
