#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/inline_function.h"

namespace sc {

using RoutineId = std::uint64_t;

// What a WaitUntil/WaitWhile predicate may capture: a few handles and values, kept inline.
inline constexpr std::size_t kRoutinePredicateBytes = 48;
using RoutinePredicate = InlineFunction<bool(), kRoutinePredicateBytes>;

// What a suspended routine waits for before its next step.
struct RoutineWait {
    enum class Kind { None, Seconds, RealtimeSeconds, NextFrame, FixedUpdate, Until, While, Child };
    Kind kind = Kind::None;
    double resumeAt = 0.0;         // scaled or unscaled time, by kind
    std::int64_t setAtFrame = -1;  // frame waits never resume in the frame they were set
    std::int64_t setAtFixedStep = -1;
    RoutinePredicate predicate;
    RoutineId child = 0;  // Kind::Child: the nested routine this one waits for
};

// A coroutine run by the engine's routine scheduler. Write routines as member functions
// taking their arguments by value; start them with Component::StartRoutine.
class Routine {
  public:
    struct promise_type {
        // Frames come from the block pool: starting a routine in play reuses an ended one's.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            BlockPool::Free(frame, bytes);
        }

        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so that the scheduler registers the routine (and its name)
        // before the first step; StartRoutine then runs that step at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NestedAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return false; }
    // Runs the nested routine's first step; suspends only while it is still running.
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits in scaled seconds: under time scale 0 it never ends.
detail::WaitAwaiter WaitForSeconds(float seconds);
// Waits in real seconds, whatever the time scale.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes in the next frame, after Update.
detail::WaitAwaiter NextFrame();
// Resumes after the next physics step.
detail::WaitAwaiter WaitForFixedUpdate();
// Checked once per frame after Update.
detail::WaitAwaiter WaitUntil(RoutinePredicate predicate);
detail::WaitAwaiter WaitWhile(RoutinePredicate predicate);
// Runs another routine inside this one and resumes as soon as it ends, in the same frame.
// The nested routine shares this routine's owner and name, so stopping the name stops both.
detail::NestedAwaiter RunRoutine(Routine routine);

}  // namespace sc
