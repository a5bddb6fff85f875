#pragma once

#include <filesystem>

namespace sc {

// An exclusive lock on a data folder (an advisory lock on its "prefs.lock" file), held while
// the preference stores are open, so that a second copy of the game on the same folder knows
// it must not write: otherwise each copy would write back the coins it read at start and one
// copy's reward would be lost. The lock goes with the process, also when it is killed.
class DataFolderLock {
  public:
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this process holds the lock.
    bool Held() const { return held_; }
    // Why the lock is not held: another process has it, or the folder cannot hold a file.
    bool HeldElsewhere() const { return heldElsewhere_; }

    static constexpr const char* kFileName = "prefs.lock";

  private:
    int fd_ = -1;
    bool held_ = false;
    bool heldElsewhere_ = false;
};

}  // namespace sc
