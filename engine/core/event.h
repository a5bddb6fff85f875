/*
 * Keeps callbacks in a vector and calls them in order, with blank entries standing for removed
 * ones until a later Invoke sweeps them out.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sc {

// A list of subscribers called in subscription order. Unsubscribing during a call is safe.
template <typename... Args>
class Event {
  public:
    using Token = std::uint64_t;

    Token Subscribe(std::function<void(Args...)> fn) {
        subscribers_.push_back({++lastToken_, std::move(fn)});
        return lastToken_;
    }
    // Blanks the entry instead of erasing it, so the positions an Invoke is walking do not shift.
    void Unsubscribe(Token token) {
        for (auto& s : subscribers_)
            if (s.token == token) s.fn = nullptr;
    }
    bool Empty() const {
        for (const auto& s : subscribers_)
            if (s.fn) return false;
        return true;
    }
    void Clear() { subscribers_.clear(); }

    // Handlers added during the call wait for the next one, since the count is taken first. Each
    // function is copied because a handler may grow the vector.
    void Invoke(Args... args) {
        const std::size_t count = subscribers_.size();
        for (std::size_t i = 0; i < count && i < subscribers_.size(); ++i) {
            auto fn = subscribers_[i].fn;
            if (fn) fn(args...);
        }
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.fn; });
    }

  private:
    struct Subscriber {
        Token token;
        std::function<void(Args...)> fn;
    };
    std::vector<Subscriber> subscribers_;
    Token lastToken_ = 0;
};

}  // namespace sc
