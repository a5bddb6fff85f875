#pragma once

#include <memory>

#include "engine/core/block_pool.h"

namespace sc {

// Shared by an object and every handle to it; expires when the object dies or is recycled.
struct LifeToken {};

// Something that can be referred to by a Handle: game objects and components.
class Lifetime {
  public:
    Lifetime() : token_(NewToken()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<LifeToken> Token() const { return token_; }
    // Expires every handle taken so far; used when the pool hands the object out again.
    void RenewLifetime() { token_ = NewToken(); }
    void EndLifetime() { token_.reset(); }

  private:
    // From the block pool: a pooled object handed out again in play renews its token without
    // asking the heap.
    static std::shared_ptr<LifeToken> NewToken() {
        return std::allocate_shared<LifeToken>(BlockPoolAllocator<LifeToken>());
    }

    std::shared_ptr<LifeToken> token_;
};

// A reference that can tell when its target has been destroyed or reused by the pool.
template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target_) token_ = target_->Token();
    }

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    void Reset() { *this = Handle(); }

  private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace sc
