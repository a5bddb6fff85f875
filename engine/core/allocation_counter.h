#pragma once

#include <cstdint>

namespace sc {

// Counts the heap allocations made on the calling thread: everything that goes through
// operator new, plus what other allocators report with Add() (the physics layer routes
// Bullet's allocations here). The engine reads it around each frame, so a frame that starts
// to allocate shows at once. Sanitizer builds keep their own operator new, and count nothing.
class AllocationCounter {
  public:
    static std::uint64_t Count();
    static void Add();
    // False where operator new is not ours (sanitizer builds).
    static bool Active();
};

}  // namespace sc
