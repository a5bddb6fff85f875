#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace sc {

class Animator;
class ParticleSystem;

// The model of one castle slot (`OccupyCastleChildren`): the empty seat shown while the castle
// is not built, the castle (whose top rises a step at each level named in
// `m_height_upgradeLevel`) and the decorations, one per level above 1. The object's
// animator has the triggers "up" (the castle is built) and "upgrade".
class OccupyCastle : public Component {
  public:
    static constexpr float kTopStep = 2.5f;
    static constexpr float kTopBase = 5.0f;
    static constexpr float kTallTopBase = 6.5f;  // slot 1's keep is taller
    static constexpr float kPoingDelay = 0.1f;
    static constexpr float kFireworkInterval = 0.5f;
    static constexpr glm::vec3 kFireworkOffset{-11.0f, 15.0f, -7.0f};

    void RefreshCastleMesh(int iLevel);
    void CreateCastle();
    void CastleLevelUp(int iLevel);
    // The top's height for a level, from the steps it has passed.
    float TopHeight(int iLevel) const;

    // Scene settings.
    int m_iIdx = 0;
    std::vector<int> m_height_upgradeLevel;
    ParticleSystem* m_particle_upgrade = nullptr;
    ParticleSystem* m_particle_firework = nullptr;
    // Where the tax bubble hangs from the top: above it, and from `m_iCrownLevel` on, when the
    // crown's standard stands on the top, above the standard.
    Transform* m_bubbleAnchor = nullptr;
    float m_fBubbleAboveTop = 0.0f;
    float m_fBubbleAboveCrown = 0.0f;
    int m_iCrownLevel = 0;

  private:
    Routine CastlePoing(int iLevel);
    Routine FireworkEffect();
    Animator* GetAnimator();
    Transform* Child(int index) const;
};

}  // namespace sc
