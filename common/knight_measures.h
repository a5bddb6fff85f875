#pragma once

namespace sc {

// Measures of the knight built by the knight's template (scenes/knight_template.cpp), for the
// parts that reason about him without his objects: the reaction window's check and the player
// bot. The template raises the shield in kShieldRaiseSeconds; the other two follow from the
// built knight and foothold, and a test holds them to those.
struct KnightMeasures {
    // From the release of the button to the shield being up (the "up_end" clip's "ShieldOn").
    static constexpr float kShieldRaiseSeconds = 0.1f;
    // His head (the rig's head and its collider's centre) above his feet.
    static constexpr float kHeadAboveFeet = 1.6f;
    // How far under a foothold floor his feet are when the foothold's trigger meets his head.
    static constexpr float kTakenBelowFoothold = 0.7f;
};

}  // namespace sc
