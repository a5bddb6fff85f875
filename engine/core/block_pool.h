#pragma once

#include <cstddef>

namespace sc {

// Small blocks (up to kLargestBlock bytes) from free lists of a few sizes, carved from slabs
// that are never given back: once the game has run a while, a new routine frame or a renewed
// handle token reuses a block instead of asking the heap. Larger requests go to the heap.
// Safe from any thread; the engine's own use is the main thread's.
class BlockPool {
  public:
    static constexpr std::size_t kLargestBlock = 2048;

    static void* Allocate(std::size_t bytes);
    // `bytes` as given to Allocate.
    static void Free(void* block, std::size_t bytes) noexcept;
    // False where every request goes to the heap (sanitizer builds).
    static bool Pooling();
    // Whether the address lies in one of the pool's slabs (a block it handed out).
    static bool Owns(const void* address);
};

// A standard allocator over BlockPool, for std::allocate_shared and friends.
template <typename T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <typename U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockPoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace sc
