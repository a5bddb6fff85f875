#include "engine/tween/tween_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_pool.h"

namespace sc {

TweenManager::TweenManager() : pool_(std::make_shared<TweenPool>(kCapacity)) {
    tweens_.reserve(kCapacity);
    incoming_.reserve(kCapacity);
    ended_.reserve(kCapacity);
}

TweenManager::~TweenManager() = default;

Tween TweenManager::Add(float duration) {
    TweenSlot& slot = pool_->Acquire(duration);
    // The lists hold every core at most once: room for all of them is never exceeded.
    if (tweens_.capacity() < pool_->Capacity()) tweens_.reserve(pool_->Capacity());
    if (incoming_.capacity() < pool_->Capacity()) incoming_.reserve(pool_->Capacity());
    if (ended_.capacity() < pool_->Capacity()) ended_.reserve(pool_->Capacity());
    (inPass_ ? incoming_ : tweens_).push_back(&*slot.core);
    return Tween(std::shared_ptr<TweenSlot>(pool_, &slot), slot.generation);
}

bool TweenManager::Adopt(TweenCore& core) {
    if (core.nested_ || core.killed_) return false;
    // No longer free, the tween is skipped by the pass and dropped at the next sweep; the caller
    // must hold its own pointer to it.
    core.nested_ = true;
    return true;
}

void TweenManager::Release(TweenCore& core) {
    pool_->Release(core);
}

std::size_t TweenManager::PoolCapacity() const {
    return pool_->Capacity();
}

template <typename Visit>
void TweenManager::ForEachListed(Visit visit) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (TweenCore* core : *list) visit(*core);
}

template <typename Match>
int TweenManager::EndMatching(Match match, bool complete) {
    // Callbacks run by completing may add or end tweens: mark the matches first, then end the
    // marked ones among those listed now. A nested call marks its own and ends them itself.
    const std::uint64_t pass = ++endPass_;
    int count = 0;
    ForEachListed([&](TweenCore& core) {
        if (!core.IsFree() || !match(core)) return;
        core.endPass_ = pass;
        ++count;
    });
    const std::size_t listed[] = {tweens_.size(), incoming_.size()};
    std::vector<TweenCore*>* lists[] = {&tweens_, &incoming_};
    for (int l = 0; l < 2; ++l)
        for (std::size_t i = 0; i < listed[l] && i < lists[l]->size(); ++i) {
            TweenCore& core = *(*lists[l])[i];
            if (core.endPass_ != pass) continue;
            core.endPass_ = 0;
            if (complete)
                core.Complete();
            else
                core.Kill();
        }
    return count;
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
    bool found = false;
    ForEachListed([&](const TweenCore& core) {
        found |= core.IsFree() && !core.OwnerGone() && core.target == target;
    });
    return found;
}

bool TweenManager::IsTweeningId(std::string_view id) const {
    bool found = false;
    ForEachListed([&](const TweenCore& core) {
        found |= core.IsFree() && !core.OwnerGone() && core.id == id;
    });
    return found;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    ForEachListed([&](const TweenCore& core) {
        if (core.IsFree() && !core.OwnerGone()) ++count;
    });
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
    // Taken off the lists first and handed back after: an ending sequence hands back the tweens
    // it adopted, which may still be listed. A sequence keeps its own tweens until then.
    auto ended = [this](TweenCore* core) {
        if (core->IsFree()) return false;
        if (!core->nested_) ended_.push_back(core);
        return true;
    };
    std::erase_if(tweens_, ended);
    std::erase_if(incoming_, ended);
    tweens_.insert(tweens_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    for (TweenCore* core : ended_) pool_->Release(*core);
    ended_.clear();
}

void TweenManager::AfterFrameWaits() {
    Advance(Time::Delta(), Time::UnscaledDelta());
}

void TweenManager::ObjectDestroyed(GameObject& object) {
    ForEachListed([&](TweenCore& core) {
        if (core.hasOwner_ && core.Owner() == &object) core.Kill();
    });
}

}  // namespace sc
