/*
 * Turns each wait into a RoutineWait kept in the suspended routine's promise, where
 * RoutineScheduler reads it. The wait functions set the kind and its deadline or predicate, and
 * the awaiter stamps the frame and step. Nested routines go straight to the current engine's
 * scheduler.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sc {

void Routine::promise_type::unhandled_exception() noexcept {
    // Returning from here takes the coroutine to its final suspend, so the scheduler sees it as
    // done and a waiting parent goes on.
    Log::Error("A routine ended with an exception; it is stopped");
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    wait.setAtFrame = Time::FrameCount();
    wait.setAtFixedStep = Time::FixedStepCount();
    h.promise().wait = std::move(wait);
}
bool NestedAwaiter::await_suspend(Routine::Handle h) {
    return Engine::Current().Routines().StartNested(h, std::move(routine));
}
}  // namespace detail

using Kind = RoutineWait::Kind;

detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w;
    w.kind = Kind::Seconds;
    // Two seconds asked for at time 10 end in the first frame whose time is at least 12.
    w.resumeAt = Time::Seconds() + static_cast<double>(seconds);
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w;
    w.kind = Kind::RealtimeSeconds;
    w.resumeAt = Time::UnscaledSeconds() + static_cast<double>(seconds);
    return {std::move(w)};
}

detail::WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = Kind::NextFrame;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForFixedUpdate() {
    RoutineWait w;
    w.kind = Kind::FixedUpdate;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(RoutinePredicate predicate) {
    RoutineWait w;
    w.kind = Kind::Until;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::WaitAwaiter WaitWhile(RoutinePredicate predicate) {
    RoutineWait w;
    w.kind = Kind::While;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::NestedAwaiter RunRoutine(Routine routine) {
    return {std::move(routine)};
}

}  // namespace sc
