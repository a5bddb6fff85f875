/*
 * Serves small requests by rounding them up to a power of two and popping a block off that size's
 * free list; freeing pushes the block back. An empty list is refilled by cutting up a new slab.
 * Blocks carry no header, so Free finds the list from the byte count alone. One mutex guards both
 * the lists and the slab table.
 */
#include "engine/core/block_pool.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

// The address sanitizer should see every frame and token as its own allocation.
#if defined(__SANITIZE_ADDRESS__)
#define SC_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SC_BLOCK_POOL 0
#endif
#endif
#ifndef SC_BLOCK_POOL
#define SC_BLOCK_POOL 1
#endif

namespace sc {

namespace {

constexpr std::size_t kSmallestBlock = 32;
// 32 << 6 is 2048, so this must change together with kLargestBlock, or ClassOf could index past
// `free`.
constexpr std::size_t kClasses = 7;  // 32, 64, ... 2048 bytes
constexpr std::size_t kSlabBytes = 16 * 1024;

// The link lives inside the unused block itself, so a free list costs no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    std::vector<const std::byte*> slabs;  // in address order
};

// Never destroyed: blocks may be given back by objects that outlive static destruction.
Lists& TheLists() {
    static Lists* lists = new Lists();
    return *lists;
}

// Rounds up to the class: 100 bytes passes 32 and 64 and stops at 128, index 2. Zero bytes gives
// index 0.
std::size_t ClassOf(std::size_t bytes) {
    std::size_t size = kSmallestBlock;
    std::size_t index = 0;
    while (size < bytes) {
        size *= 2;
        ++index;
    }
    return index;
}

void AddSlab(Lists& lists, FreeBlock*& head, std::size_t blockBytes) {
    auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes));
    lists.slabs.insert(std::upper_bound(lists.slabs.begin(), lists.slabs.end(), slab), slab);
    // Carved from the end, so the lowest address becomes the head and blocks are handed out in
    // ascending order.
    for (std::size_t at = kSlabBytes; at >= blockBytes; at -= blockBytes) {
        auto* block = ::new (slab + at - blockBytes) FreeBlock{head};
        head = block;
    }
}

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    if (!SC_BLOCK_POOL || bytes > kLargestBlock) return ::operator new(bytes);
    const std::size_t index = ClassOf(bytes);
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    FreeBlock*& head = lists.free[index];
    if (!head) AddSlab(lists, head, kSmallestBlock << index);
    FreeBlock* block = head;
    head = block->next;
    return block;
}

bool BlockPool::Pooling() {
    return SC_BLOCK_POOL != 0;
}

bool BlockPool::Owns(const void* address) {
    const auto* at = static_cast<const std::byte*>(address);
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    // The slab before the first one above the address is the only one that can hold it. Blocks on
    // a free list count as owned too.
    const auto it = std::upper_bound(lists.slabs.begin(), lists.slabs.end(), at);
    if (it == lists.slabs.begin()) return false;
    const std::byte* slab = *std::prev(it);
    return std::less_equal<>()(slab, at) && std::less<>()(at, slab + kSlabBytes);
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!SC_BLOCK_POOL || bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    FreeBlock*& head = lists.free[ClassOf(bytes)];
    head = ::new (block) FreeBlock{head};
}

}  // namespace sc
