#pragma once

#include "engine/core/component.h"

namespace sc {

// A marker placed in levels for patrolling figures; nothing in the game reads it yet.
class PatrolWaypoint : public Component {
  public:
    float StopProbability = 0.5f;
    float StopDuration = 3.0f;
    float StopDurationVariation = 2.0f;
};

}  // namespace sc
