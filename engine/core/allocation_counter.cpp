#include "engine/core/allocation_counter.h"

#include <cstdlib>
#include <new>

// The address sanitizer pairs its own operator new with its operator delete.
#if defined(__SANITIZE_ADDRESS__)
#define SC_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SC_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef SC_COUNT_ALLOCATIONS
#define SC_COUNT_ALLOCATIONS 1
#endif

namespace sc {

namespace {
thread_local std::uint64_t t_allocations = 0;
}  // namespace

std::uint64_t AllocationCounter::Count() {
    return t_allocations;
}

void AllocationCounter::Add() {
    ++t_allocations;
}

bool AllocationCounter::Active() {
    return SC_COUNT_ALLOCATIONS != 0;
}

}  // namespace sc

#if SC_COUNT_ALLOCATIONS
// The replaceable global allocation function; the library's array, nothrow and sized forms
// all come through it, and its operator delete frees what malloc gave.
void* operator new(std::size_t size) {
    sc::AllocationCounter::Add();
    if (size == 0) size = 1;
    while (true) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
#endif
