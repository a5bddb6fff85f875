#pragma once

#include <sys/resource.h>

namespace sc::test {

// A disk that fills up: while this lives no file of this process, nor of a program it starts
// (the limit is inherited), may grow past `bytes`. A write past it fails as on a full disk,
// the signal that would end the process ignored.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace sc::test
