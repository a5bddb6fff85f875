#pragma once

#include <cstdint>

namespace sc {

// The engine's clock for one run. Gameplay reads it only through the Time functions.
struct TimeState {
    double time = 0.0;          // scaled seconds since the start
    double unscaledTime = 0.0;  // real seconds since the start
    double fixedTime = 0.0;     // scaled seconds of physics steps taken
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float fixedDelta = 0.02f;
    float maxDelta = 1.0f / 3.0f;  // a long hitch is not replayed as many physics steps
    float accumulator = 0.0f;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    bool paused = false;  // game time stands still whatever the scale; real time runs on
};

namespace Time {
float Delta();  // scaled; inside a physics step, the fixed step
float UnscaledDelta();
double Seconds();  // scaled time at the start of this frame
double UnscaledSeconds();
double FixedSeconds();
// 0 while paused; the scale set last otherwise.
float Scale();
// Sets the scale; while paused it takes effect on resuming.
void SetScale(float scale);
bool Paused();
void SetPaused(bool paused);
float FixedDelta();
std::int64_t FrameCount();
std::int64_t FixedStepCount();
}  // namespace Time

}  // namespace sc
