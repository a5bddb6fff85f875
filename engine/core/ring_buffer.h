#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace sc {

// A queue in one array that wraps around: pushing at the back and popping at the front reuse
// the same room, which grows (doubling) only when the queue is full. What std::deque is for
// a queue that runs every frame without asking the heap once it has found its length.
template <typename T>
class RingBuffer {
  public:
    void push_back(T value) {
        if (size_ == slots_.size()) Grow();
        slots_[(head_ + size_) % slots_.size()] = std::move(value);
        ++size_;
    }
    void pop_front() {
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void clear() {
        head_ = 0;
        size_ = 0;
    }
    void reserve(std::size_t capacity) {
        if (capacity > slots_.size()) Regrow(capacity);
    }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

  private:
    void Grow() { Regrow(slots_.empty() ? 8 : slots_.size() * 2); }
    void Regrow(std::size_t capacity) {
        std::vector<T> slots(capacity);
        for (std::size_t i = 0; i < size_; ++i)
            slots[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(slots);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace sc
