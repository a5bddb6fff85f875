#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop.h"

namespace sc {

class GameObject;

// One tween, whatever it animates. The value-specific work sits behind two functions (read the
// start value; apply an eased progress), so a new kind of value adds no instantiation here.
// Settings are plain fields; the running state is private and moved on only by Advance.
class TweenCore {
  public:
    // Reads the start value; `relative` means the end value is an offset from it.
    using CaptureFn = std::function<void(bool relative)>;
    // Applies eased progress of the current cycle; `cycles` is how many whole cycles an
    // incremental loop has already added.
    using ApplyFn = std::function<void(float eased, int cycles)>;
    using Callback = std::function<void()>;

    TweenCore(float duration, CaptureFn capture, ApplyFn apply);

    // Moves the tween on by dt seconds of its own clock (delay first, then the cycles).
    void Advance(double dt);
    // Jumps to the final value and runs the completion callbacks, once.
    void Complete();
    // Ends the tween where it stands, without its completion callbacks.
    void Kill() { killed_ = true; }
    // Puts the start value back so the tween plays again from its delay (sequence restarts).
    void Rewind();

    void SetDelay(float seconds);
    float Delay() const { return delay_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
    float Duration() const { return duration_; }
    // Seconds from the start of the delay to the end of the last cycle; endless counts once.
    double TotalLength() const;
    void SetOwner(GameObject* owner);

    bool IsKilled() const { return killed_; }
    bool IsCompleted() const { return completed_; }
    bool IsStarted() const { return started_; }
    bool OwnerGone() const { return hasOwner_ && !owner_.Get(); }
    const GameObject* Owner() const { return owner_.Get(); }
    // Alive and advanced by the manager rather than by a sequence.
    bool IsFree() const { return !killed_ && !nested_; }
    int CompletedCycles() const { return cycle_; }
    double Position() const { return position_; }

    Ease ease = kDefaultEase;
    int loops = 1;  // -1: endless
    Loop loopType = Loop::Restart;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    const void* target = nullptr;
    std::string id;
    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;

  private:
    friend class TweenManager;

    bool Begin();
    bool IsLastCycle(int cycle) const { return loops >= 0 && cycle + 1 >= (loops < 1 ? 1 : loops); }
    void ApplyAt(int cycle, float fraction);
    void Finish(int cycle);

    CaptureFn capture_;
    ApplyFn apply_;
    Handle<GameObject> owner_;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    double delayLeft_ = 0.0;
    double position_ = 0.0;  // within the current cycle
    int cycle_ = 0;          // cycles completed
    bool hasOwner_ = false;
    bool started_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool nested_ = false;  // driven by a sequence
};

}  // namespace sc
