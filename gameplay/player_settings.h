#pragma once

namespace sc {

// The knight's climb and fever tuning, filled by the knight's template
// (scenes/knight_template.cpp, where docs/tuning.md explains each value). A knight the template
// did not configure keeps these inert values and never climbs.
struct PlayerSettings {
    float dashDistance = 0.0f;       // a step's rise on an empty fever bar
    float feverRiseBonus = 0.0f;     // extra rise per unit of fever fuel
    float startDashTime = 0.0f;      // the first held step's period before the speed-up
    float tapDashTime = 0.0f;        // a tapped step's period
    float heldDashFactor = 1.0f;     // each held step's period times this ...
    float shortestDashTime = 0.0f;   // ... but never shorter than this
    float dashTweenTime = 0.0f;      // how long a step's rise takes
    float feverIncrease = 0.0f;      // fuel per step
    float feverDecreaseTime = 1.0f;  // seconds a full bar takes to drain while still
    float feverSeconds = 1.0f;       // how long a fever lasts
    float stunKnockBack = 0.0f;      // a knock-back at or above this also stuns
    float movingLadderSpeed = 0.0f;  // how fast a moving ladder carries the knight down
};

}  // namespace sc
