#pragma once

#include <filesystem>

namespace sc {

// The write-ahead log and the shared memory SQLite keeps beside a database, noted before the
// database is opened: an attempt that only read it, or that failed before writing anything
// (a full disk), can take away again the ones it made, which hold nothing.
class SqliteSideFiles {
  public:
    explicit SqliteSideFiles(const std::filesystem::path& database);

    // Removes the log and the shared memory that were not there when this was made.
    void RemoveCreated() const;

  private:
    std::filesystem::path wal_;
    std::filesystem::path shm_;
    bool hadWal_ = false;
    bool hadShm_ = false;
};

}  // namespace sc
