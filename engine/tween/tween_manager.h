#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween.h"

namespace sc {

class TweenCore;
class TweenPool;

// Runs every tween of the engine once per frame, after the frame waits and before LateUpdate.
// A tween added before that pass takes part in it with the whole frame time; one added during
// the pass (from a callback) starts with the next frame. Kills only mark: the list is swept
// after the pass, so callbacks may kill anything, themselves included. The tweens come from a
// pool made with the manager, and ended ones go back to it when swept.
class TweenManager : public EngineSystem {
  public:
    // Enough for every tween a stage and its panels run at once.
    static constexpr std::size_t kCapacity = 256;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Starts a tween of this duration with no track: the builder gives it one through Core().
    Tween Add(float duration);
    // Hands a tween to a sequence, which advances it from then on and gives it back (Release).
    bool Adopt(TweenCore& core);
    // Ends the life of a tween the lists no longer hold (one a sequence adopted).
    void Release(TweenCore& core);
    // The pool, for a sequence that hands its tweens back once it ends.
    std::weak_ptr<TweenPool> Pool() const { return pool_; }
    std::size_t PoolCapacity() const;

    // Each returns how many tweens it ended. Completing runs the completion callbacks.
    int Kill(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target);
    bool IsTweening(const void* target) const;
    bool IsTweeningId(std::string_view id) const;
    // Tweens alive and advanced by the manager (sequences count once).
    std::size_t ActiveCount() const;

    // One pass with the given clocks; AfterFrameWaits calls it with this frame's times.
    void Advance(float scaledDelta, float unscaledDelta);

    void AfterFrameWaits() override;
    void ObjectDestroyed(GameObject& object) override;

  private:
    template <typename Match>
    int EndMatching(Match match, bool complete);
    template <typename Visit>
    void ForEachListed(Visit visit) const;
    void Sweep();

    std::shared_ptr<TweenPool> pool_;
    std::vector<TweenCore*> tweens_;
    std::vector<TweenCore*> incoming_;  // added during a pass
    std::vector<TweenCore*> ended_;     // swept, to hand back to the pool
    std::uint64_t endPass_ = 0;         // marks the tweens one EndMatching call ends
    bool inPass_ = false;
};

}  // namespace sc
