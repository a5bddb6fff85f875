#pragma once

namespace sc {

// How the stage camera frames play. The run controller zooms the main camera to it when a run
// starts and sets the follow offset; the knight's kill zoom returns to it. The enemies' shots
// from far above, the reaction window's check and the player bot reason with the same numbers.
struct PlayCamera {
    // Half the view's height in play, in world units.
    static constexpr float kOrthoSize = 6.0f;
    // The camera's centre follows this many half heights above the knight.
    static constexpr float kOffsetY = 0.625f;
    // A camera more than this far below the enemy sees the shot start from just under its top
    // edge, this far above its centre, instead of from the enemy's hand.
    static constexpr float kFarBelowCamera = 5.0f;
    static constexpr float kEnterBelowTop = 5.5f;
};

}  // namespace sc
