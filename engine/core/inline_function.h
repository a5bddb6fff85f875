/*
 * Stores a copyable callable of any fitting type in a fixed buffer and calls it through a table of
 * functions made for that type. The constructor builds the callable in buffer_ and points ops_ at
 * its table; copying, moving, calling and destroying then all go through ops_. A null ops_ means
 * that the buffer holds nothing.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace sc {

template <typename Signature, std::size_t Capacity>
class InlineFunction;

// A callable kept in a fixed buffer inside the object, never on the heap: what std::function
// is for code that must not allocate (a tween started every climb step). A callable that does
// not fit fails to compile, naming the capacity; capture handles or pointers, not containers.
template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself keeps this template from taking a copy of a non-const
    // InlineFunction, which it would otherwise match better than the copy constructor does.
    // Invocability is tested on Fn& because the stored callable is called as an lvalue.
    template <typename F, typename Fn = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<Fn, InlineFunction> &&
                                          std::is_invocable_r_v<R, Fn&, Args...>>>
    InlineFunction(F&& f) {
        static_assert(sizeof(Fn) <= Capacity, "callable too large for this InlineFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned");
        // The table has a copy entry for every type, so a lambda that captures a unique_ptr is
        // refused even if it would only be moved.
        static_assert(std::is_copy_constructible_v<Fn>, "InlineFunction needs a copyable callable");
        if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> || IsStdFunction<Fn>::value) {
            if (!f) return;  // an empty function pointer or std::function stays empty
        }
        ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
        ops_ = &kOps<Fn>;
    }

    InlineFunction(const InlineFunction& other) { CopyFrom(other); }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        // Without this check Reset would destroy the very callable about to be copied.
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Must not be called when empty, as ops_ is then null; test the bool first. A mutable lambda
    // may change its state even through a const InlineFunction, because buffer_ is mutable.
    R operator()(Args... args) const { return ops_->invoke(buffer_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

  private:
    template <typename T>
    struct IsStdFunction : std::false_type {};
    template <typename S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(const void*, void*);
        // Also destroys the source callable, so the source must be marked empty afterwards.
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };

    template <typename Fn>
    static constexpr Ops kOps{
        [](void* f, Args&&... args) -> R {
            return (*static_cast<Fn*>(f))(std::forward<Args>(args)...);
        },
        [](const void* from, void* to) { ::new (to) Fn(*static_cast<const Fn*>(from)); },
        [](void* from, void* to) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* f) { static_cast<Fn*>(f)->~Fn(); }};

    // Expects this buffer to hold nothing: callers are constructors, or assignments that have just
    // called Reset.
    void CopyFrom(const InlineFunction& other) {
        if (other.ops_) other.ops_->copy(other.buffer_, buffer_);
        ops_ = other.ops_;
    }
    void MoveFrom(InlineFunction& other) {
        if (other.ops_) other.ops_->move(other.buffer_, buffer_);
        // Emptying `other` keeps its destructor from destroying the moved callable a second time.
        ops_ = std::exchange(other.ops_, nullptr);
    }

    // The alignment pads the whole object: with 16-byte max alignment and 8-byte pointers, a
    // Capacity of 32 gives 32 + 8 = 40, rounded up to 48.
    alignas(std::max_align_t) mutable std::byte buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace sc
