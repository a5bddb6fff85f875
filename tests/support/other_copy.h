#pragma once

#include <sys/types.h>

#include <filesystem>

namespace sc::test {

// Another copy of the game on a data folder: a process of its own that holds the folder's
// lock from construction until Release (or destruction), and may change the store first.
// Make it while this process has no stores open, or the child shares their lock.
class OtherCopy {
  public:
    // `coinsToAdd` is added to the stored "Coin" by the other copy just before it lets go.
    explicit OtherCopy(const std::filesystem::path& dataDir, int coinsToAdd = 0);
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // True once the child holds the lock.
    bool Holding() const { return holding_; }
    // The other copy adds its coins, closes and ends; returns when it has.
    void Release();

  private:
    pid_t child_ = -1;
    int toChild_ = -1;
    bool holding_ = false;
};

}  // namespace sc::test
