#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace sc {

void AnimatorSystem::Add(Animator& animator) {
    for (const auto& h : animators_)
        if (h.Get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
    for (auto& h : animators_)
        if (h.Get() == &animator) h.Reset();
}

void AnimatorSystem::AfterFrameWaits() {
    // An event handler may enable or disable animators; entries added now wait a frame and
    // removed ones are only blanked until the sweep.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (animator && animator->IsActiveAndEnabled()) animator->Step(animator->FrameDelta());
    }
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

}  // namespace sc
