/*
 * Gives gameplay its view of the current engine's TimeState. Each call fetches that state afresh
 * through State(), so an engine must be current, and nothing is cached here.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace sc {

namespace {
TimeState& State() {
    return Engine::Current().GetTime();
}
}  // namespace

float Time::Delta() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::UnscaledDelta() {
    return State().unscaledDelta;
}
double Time::Seconds() {
    return State().time;
}
double Time::UnscaledSeconds() {
    return State().unscaledTime;
}
double Time::FixedSeconds() {
    return State().fixedTime;
}
float Time::Scale() {
    const TimeState& t = State();
    // Pausing hides the stored scale without changing it: with a scale of 2, this gives 0 while
    // paused and 2 again after.
    return t.paused ? 0.0f : t.scale;
}
bool Time::Paused() {
    return State().paused;
}
void Time::SetPaused(bool paused) {
    State().paused = paused;
}
void Time::SetScale(float scale) {
    // Negative scales become 0, so a scale can stop game time but not reverse it.
    State().scale = scale < 0.0f ? 0.0f : scale;
}
float Time::FixedDelta() {
    return State().fixedDelta;
}
std::int64_t Time::FrameCount() {
    return State().frameCount;
}
std::int64_t Time::FixedStepCount() {
    return State().fixedStepCount;
}

}  // namespace sc
