#include "engine/tween/tween_pool.h"

#include "engine/core/log.h"

namespace sc {

TweenPool::TweenPool(std::size_t capacity) {
    Reserve(capacity);
}

TweenPool::~TweenPool() {
    // A dying core may end a sequence whose tweens it would hand back: nothing to hand to.
    closing_ = true;
}

void TweenPool::Reserve(std::size_t capacity) {
    while (capacity_ < capacity) AddBlock();
}

void TweenPool::AddBlock() {
    auto block = std::make_unique<TweenSlot[]>(kBlockSize);
    capacity_ += kBlockSize;
    free_.reserve(capacity_);
    // Handed out from the front of the block first.
    for (std::size_t i = kBlockSize; i-- > 0;) free_.push_back(&block[i]);
    blocks_.push_back(std::move(block));
}

TweenSlot& TweenPool::Acquire(float duration) {
    if (free_.empty()) {
        Log::Warn("Tweens: all {} tweens of the pool are running; it grows by {}", capacity_,
                  kBlockSize);
        AddBlock();
    }
    TweenSlot& slot = *free_.back();
    free_.pop_back();
    slot.core.emplace(duration);
    slot.core->slot_ = &slot;
    return slot;
}

void TweenPool::Release(TweenCore& core) {
    if (closing_) return;
    TweenSlot& slot = *core.slot_;
    ++slot.generation;
    slot.core.reset();
    free_.push_back(&slot);
}

}  // namespace sc
