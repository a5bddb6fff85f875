#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/handle.h"
#include "engine/core/inline_function.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop.h"
#include "engine/tween/tween_track.h"

namespace sc {

class GameObject;
struct TweenSlot;

// Bytes a tween's callback, getter or setter may capture: a few handles or pointers.
inline constexpr std::size_t kTweenCallableBytes = 48;

// One tween, whatever it animates. The value-specific work sits behind a TweenTrack (read the
// start value; apply an eased progress) kept in the core's own storage, and the callbacks are
// inline callables, so a tween taken from the manager's pool allocates nothing. Settings are
// plain fields; the running state is private and moved on only by Advance.
class TweenCore {
  public:
    using Callback = InlineFunction<void(), kTweenCallableBytes>;
    // Room for the largest track the builders make (a path of its samples).
    static constexpr std::size_t kTrackBytes = 576;

    explicit TweenCore(float duration);
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    ~TweenCore() { DropTrack(); }

    // Builds the track in place; a tween has at most one (a second replaces the first).
    template <typename Track, typename... Args>
    Track& EmplaceTrack(Args&&... args) {
        static_assert(std::is_base_of_v<TweenTrack, Track>);
        static_assert(sizeof(Track) <= kTrackBytes, "track too large for TweenCore");
        static_assert(alignof(Track) <= alignof(std::max_align_t));
        DropTrack();
        Track* track = ::new (static_cast<void*>(trackStorage_)) Track(std::forward<Args>(args)...);
        track_ = track;
        return *track;
    }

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
    friend class TweenPool;

    bool Begin();
    bool IsLastCycle(int cycle) const { return loops >= 0 && cycle + 1 >= (loops < 1 ? 1 : loops); }
    void ApplyAt(int cycle, float fraction);
    void Finish(int cycle);
    void DropTrack() {
        if (track_) track_->~TweenTrack();
        track_ = nullptr;
    }

    alignas(std::max_align_t) std::byte trackStorage_[kTrackBytes];
    TweenTrack* track_ = nullptr;
    TweenSlot* slot_ = nullptr;  // where the pool keeps it
    std::uint64_t endPass_ = 0;  // TweenManager's mark while it ends a set of tweens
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
