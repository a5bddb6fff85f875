#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tween/tween_core.h"

namespace sc {

// One place a tween can live; the generation tells a handle whether the tween it was given
// still lives here or the slot has been handed out again.
struct TweenSlot {
    std::optional<TweenCore> core;
    std::uint32_t generation = 0;
};

// The tweens of one manager, made up front: starting a tween takes a slot from the free list
// and ending it puts the slot back, so steady play allocates nothing. When every slot is taken
// the pool grows by a block and says so in the log (a sign the capacity made at load is short).
class TweenPool {
  public:
    static constexpr std::size_t kBlockSize = 64;

    explicit TweenPool(std::size_t capacity);
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;
    ~TweenPool();

    // A fresh core of this duration, in a slot no handle refers to.
    TweenSlot& Acquire(float duration);
    // Ends the core's life (its track and callbacks go with it) and frees its slot.
    void Release(TweenCore& core);
    // Grows to at least this many slots without a warning: for loading, before play.
    void Reserve(std::size_t capacity);

    std::size_t Capacity() const { return capacity_; }
    std::size_t InUse() const { return capacity_ - free_.size(); }

  private:
    void AddBlock();

    std::vector<std::unique_ptr<TweenSlot[]>> blocks_;
    std::vector<TweenSlot*> free_;
    std::size_t capacity_ = 0;
    bool closing_ = false;
};

}  // namespace sc
