#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace sc {

// Takes the waiting for the disk off the thread that commits to a database in write-ahead-log
// mode. That connection commits without syncing (its writes are in the system's hands when the
// commit returns, so a killed process loses nothing) and makes no checkpoints of its own; this
// one copies the log into the database over a connection of its own, syncing the log before
// and the database after, as SQLite does for a full checkpoint. A commit is then on the disk
// itself, safe from a power cut too, once the checkpoint that follows it is complete.
//
// On its own thread the committing thread only hands over the news and returns. Inline, the
// checkpoint runs in Committed() itself, on the committing thread: the same writes in the same
// order every time (for tests that stop the process at a chosen write).
//
// A child forked from the process owns neither the thread nor the connection (nor its locks'
// state): there it does nothing, Stop leaves it be, and the committing connection's close
// syncs what the child wrote.
class SqliteCheckpointer {
  public:
    enum class Mode { OwnThread, Inline };

    SqliteCheckpointer(std::filesystem::path database, Mode mode);
    // Checkpoints what is still only in the log, then stops.
    ~SqliteCheckpointer();
    // Ends `checkpointer` (when there is one): destroyed in its own process, left alone in a
    // forked child, where waiting for the parent's thread would never end.
    static void Stop(std::unique_ptr<SqliteCheckpointer>& checkpointer);
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Sets `db` to commit without syncing and without checkpoints of its own, and to tell this
    // checkpointer of every commit. `db` must stay open while this lives.
    void Attach(sqlite3* db);
    // A commit of the attached connection has returned: its log frames wait for the disk.
    void Committed();
    // Blocks until every commit so far is on the disk or its checkpoint has failed; true when
    // all are on the disk.
    bool WaitUntilDurable();
    // True while a commit has not yet reached the disk.
    bool Pending() const;
    // Why the last checkpoint failed, once: empty when none failed since the last call.
    std::string TakeFailure();

  private:
    void Run();
    // Copies the whole log into the database; false (with failure_ set) when it could not.
    bool CheckpointAll();
    // Checkpoints with `lock` let go and notes which commits it made durable.
    bool CheckpointWhatIsCommitted(std::unique_lock<std::mutex>& lock);
    bool OpenOwnConnection();
    bool InForkedChild() const;

    std::filesystem::path database_;
    Mode mode_;
    sqlite3* own_ = nullptr;  // used on the checkpointing thread only
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::uint64_t committed_ = 0;
    std::uint64_t durable_ = 0;
    std::uint64_t attempted_ = 0;
    bool stopping_ = false;
    std::string failure_;
    int ownerProcess_;
    std::unique_ptr<std::thread> worker_;
};

}  // namespace sc
