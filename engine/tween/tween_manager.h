#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween.h"

namespace sc {

class TweenCore;

// Runs every tween of the engine once per frame, after the frame waits and before LateUpdate.
// A tween added before that pass takes part in it with the whole frame time; one added during
// the pass (from a callback) starts with the next frame. Kills only mark: the list is swept
// after the pass, so callbacks may kill anything, themselves included.
class TweenManager : public EngineSystem {
  public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween Add(std::shared_ptr<TweenCore> core);
    // Hands a tween to a sequence, which advances it from then on.
    bool Adopt(TweenCore& core);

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
    void Sweep();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> incoming_;  // added during a pass
    bool inPass_ = false;
};

}  // namespace sc
