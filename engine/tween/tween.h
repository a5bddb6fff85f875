#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/inline_function.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop.h"
#include "engine/tween/tween_core.h"

namespace sc {

class Component;
class GameObject;
struct TweenSlot;

// A handle to a running tween, returned by the Tweens builders for chaining:
//   Tweens::MoveY(t, 3.0f, 0.5f).SetEase(Ease::OutBounce).OnComplete([this] { ... });
// The handle may outlive its tween (and its engine): once the tween has ended every call is a
// harmless no-op. Callbacks are kept inline (at most kTweenCallableBytes of captures).
class Tween {
  public:
    using Callback = TweenCore::Callback;

    Tween() = default;
    Tween(std::weak_ptr<TweenSlot> slot, std::uint32_t generation)
        : slot_(std::move(slot)), generation_(generation) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops without end; 0 and 1 both play once.
    Tween& SetLoops(int count, Loop type = Loop::Restart);
    // true: advances with the real frame time, whatever the time scale.
    Tween& SetUpdate(bool unscaled);
    Tween& SetId(std::string id);
    // What Tweens::Kill(target) matches. Builders on a Transform set it to the transform.
    Tween& SetTarget(const void* target);
    // The tween dies silently with this object (destroyed, or handed out again by the pool).
    Tween& SetLink(GameObject& owner);
    // Target = the component, owner = its object: the usual choice for a component's tweens.
    Tween& SetOwner(Component& component);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);

    // Ends the tween; its completion callback runs only when `complete` is asked.
    void Kill(bool complete = false);
    // Jumps to the end value and runs the completion callback.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    // Seconds into the current cycle (0 while delayed).
    float Elapsed() const;
    int CompletedLoops() const;

    // The tween while it lives in the slot this handle was given, else null.
    std::shared_ptr<TweenCore> Core() const;

  private:
    std::weak_ptr<TweenSlot> slot_;
    std::uint32_t generation_ = 0;
};

}  // namespace sc
