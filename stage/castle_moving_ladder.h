#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// The rungs of a moving ladder slide down at the speed the ladder carries the knight, and
// wrap from the bottom back to the top, so the ladder reads as moving.
class CastleMovingLadder : public Component {
  public:
    std::vector<Handle<GameObject>> m_rungs;
    float m_fSpeed = 1.0f;
    // Local heights between which the rungs travel.
    float m_fBottom = -1.25f;
    float m_fTop = 1.25f;

    void Update() override;
    // Moves every rung down by `distance`, wrapping at the bottom.
    void Scroll(float distance);
};

}  // namespace sc
