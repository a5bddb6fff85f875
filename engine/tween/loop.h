#pragma once

namespace sc {

// How a looping tween starts its next cycle: from the start again, back the way it came, or
// from where the last cycle ended (so it keeps going the same way).
enum class Loop { Restart, Yoyo, Incremental };

// Rotation tweens to Euler angles: Fast turns the shortest way to the end orientation;
// FastBeyond360 moves the angles themselves, so (0, 720, 0) spins twice.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace sc
