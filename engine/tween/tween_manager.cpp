/*
 * Keeps the engine's tweens and advances the free ones in each pass. During a pass new tweens wait
 * in a second list, and ended or adopted ones stay where they are, so that the list being walked
 * keeps its size; Sweep then drops and merges. Queries and EndMatching look at both lists and skip
 * tweens that have ended or are driven by a sequence.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tween_core.h"

namespace sc {

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    // Made before the core is moved away below; the handle itself does not keep the tween alive.
    Tween handle(core);
    (inPass_ ? incoming_ : tweens_).push_back(std::move(core));
    return handle;
}

bool TweenManager::Adopt(TweenCore& core) {
    if (core.nested_ || core.killed_) return false;
    // No longer free, the tween is skipped by the pass and dropped at the next sweep; the caller
    // must hold its own pointer to it.
    core.nested_ = true;
    return true;
}

template <typename Match>
int TweenManager::EndMatching(Match match, bool complete) {
    // Callbacks run by completing may add or end tweens: walk a snapshot of both lists.
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& core : *list)
            if (core->IsFree() && match(*core)) hits.push_back(core);
    // The snapshot shares ownership, so the cores outlive whatever the callbacks do. A hit that an
    // earlier callback ended is left as it is but still counts in the result.
    for (const auto& core : hits) {
        if (complete)
            core->Complete();
        else
            core->Kill();
    }
    return static_cast<int>(hits.size());
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null here would match all of them.
    if (!target) return 0;
    return EndMatching([target](const TweenCore& c) { return c.target == target; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return EndMatching([id](const TweenCore& c) { return c.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return EndMatching([](const TweenCore&) { return true; }, complete);
}

int TweenManager::Complete(const void* target) {
    return Kill(target, true);
}

bool TweenManager::IsTweening(const void* target) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& core : *list)
            if (core->IsFree() && !core->OwnerGone() && core->target == target) return true;
    return false;
}

bool TweenManager::IsTweeningId(std::string_view id) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& core : *list)
            if (core->IsFree() && !core->OwnerGone() && core->id == id) return true;
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& core : *list)
            if (core->IsFree() && !core->OwnerGone()) ++count;
    return count;
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    inPass_ = true;
    // Index loop over a fixed count: nothing is added to tweens_ during the pass.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *tweens_[i];
        if (!core.IsFree()) continue;
        core.Advance(core.unscaled ? unscaledDelta : scaledDelta);
    }
    inPass_ = false;
    Sweep();
}

void TweenManager::Sweep() {
    std::erase_if(tweens_, [](const auto& core) { return !core->IsFree(); });
    for (auto& core : incoming_)
        if (core->IsFree()) tweens_.push_back(std::move(core));
    incoming_.clear();
}

void TweenManager::AfterFrameWaits() {
    Advance(Time::Delta(), Time::UnscaledDelta());
}

void TweenManager::ObjectDestroyed(GameObject& object) {
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& core : *list)
            if (core->hasOwner_ && core->Owner() == &object) core->Kill();
}

}  // namespace sc
