#pragma once

#include <utility>
#include <vector>

namespace sc {

// A scratch list lent from a stack of spares and handed back, with its room, when it goes:
// code that may run inside itself (a handler that broadcasts again) gets a list of its own at
// each depth, and once every depth has been reached no list asks the heap again.
template <typename T>
class BorrowedList {
  public:
    explicit BorrowedList(std::vector<std::vector<T>>& spares) : spares_(spares) {
        if (spares_.empty()) return;
        list_ = std::move(spares_.back());
        spares_.pop_back();
        list_.clear();
    }
    ~BorrowedList() { spares_.push_back(std::move(list_)); }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

  private:
    std::vector<std::vector<T>>& spares_;
    std::vector<T> list_;
};

}  // namespace sc
