#include "engine/tween/tween_core.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace sc {

namespace {
// Frame times summed in floats fall a hair short of a round duration; the cycle still ends.
constexpr double kTimeSlack = 1e-6;
}  // namespace

TweenCore::TweenCore(float duration) {
    SetDuration(duration);
}

void TweenCore::SetDelay(float seconds) {
    delay_ = std::max(seconds, 0.0f);
    if (!started_) delayLeft_ = delay_;
}

double TweenCore::TotalLength() const {
    const int cycles = loops < 1 ? 1 : loops;
    return static_cast<double>(delay_) + static_cast<double>(duration_) * cycles;
}

void TweenCore::SetOwner(GameObject* owner) {
    owner_ = Handle<GameObject>(owner);
    hasOwner_ = owner != nullptr;
}

bool TweenCore::Begin() {
    started_ = true;
    if (track_) track_->Capture(relative);
    if (onStart) onStart();
    return !killed_;
}

void TweenCore::ApplyAt(int cycle, float fraction) {
    float t = fraction;
    if (loopType == Loop::Yoyo && cycle % 2 == 1) t = 1.0f - fraction;
    const int increments = loopType == Loop::Incremental ? cycle : 0;
    if (track_) track_->Apply(ApplyEase(ease, t), increments);
}

void TweenCore::Finish(int cycle) {
    ApplyAt(cycle, 1.0f);
    // Marked first: a callback that kills or completes this tween again finds it finished.
    killed_ = true;
    completed_ = true;
    cycle_ = cycle + 1;
    if (onUpdate) onUpdate();
    if (onStepComplete) onStepComplete();
    if (onComplete) onComplete();
}

void TweenCore::Advance(double dt) {
    if (killed_ || paused) return;
    if (OwnerGone()) {
        killed_ = true;
        return;
    }
    if (delayLeft_ > 0.0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kTimeSlack) return;
        dt = std::max(-delayLeft_, 0.0);
        delayLeft_ = 0.0;
    }
    if (!started_ && !Begin()) return;
    position_ += dt;
    // A frame longer than a cycle runs through every cycle it covers, so that loop counts and
    // step callbacks stay right.
    while (position_ >= duration_ - kTimeSlack) {
        position_ = std::max(position_ - duration_, 0.0);
        const int cycle = cycle_;
        if (IsLastCycle(cycle)) {
            Finish(cycle);
            return;
        }
        ApplyAt(cycle, 1.0f);
        cycle_ = cycle + 1;
        if (onStepComplete) onStepComplete();
        if (killed_) return;
        // An endless zero-length tween takes one cycle per frame instead of spinning forever.
        if (duration_ <= 0.0f) {
            if (onUpdate) onUpdate();
            return;
        }
    }
    ApplyAt(cycle_, static_cast<float>(position_ / duration_));
    if (onUpdate) onUpdate();
}

void TweenCore::Complete() {
    if (killed_) return;
    if (OwnerGone()) {
        killed_ = true;
        return;
    }
    if (!started_ && !Begin()) return;
    Finish(loops < 0 ? cycle_ : std::max(loops, 1) - 1);
}

void TweenCore::Rewind() {
    delayLeft_ = delay_;
    position_ = 0.0;
    cycle_ = 0;
    if (killed_ && !completed_) return;
    killed_ = false;
    completed_ = false;
    if (started_ && !OwnerGone()) ApplyAt(0, 0.0f);
}

}  // namespace sc
