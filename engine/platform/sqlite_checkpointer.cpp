#include "engine/platform/sqlite_checkpointer.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace sc {

namespace {

// A checkpoint that finds the log in use (a reader on an older snapshot, another checkpoint)
// is tried again this often, for at most about two seconds.
constexpr auto kRetryPause = std::chrono::milliseconds(2);
constexpr int kAttempts = 1000;

// A child forked while a checkpoint runs would find SQLite's own locks taken by a thread it
// does not have; a fork waits for the checkpoint to end, and none starts until it is done.
std::mutex& ForkGate() {
    static std::mutex gate;
    return gate;
}

void GuardForks() {
    static const bool registered = [] {
        pthread_atfork([] { ForkGate().lock(); }, [] { ForkGate().unlock(); },
                       [] { ForkGate().unlock(); });
        return true;
    }();
    (void)registered;
}

int OnCommit(void* checkpointer, sqlite3*, const char*, int) {
    static_cast<SqliteCheckpointer*>(checkpointer)->Committed();
    return SQLITE_OK;
}

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path database, Mode mode)
    : database_(std::move(database)), mode_(mode), ownerProcess_(::getpid()) {
    GuardForks();
    if (mode_ == Mode::OwnThread) worker_ = std::make_unique<std::thread>([this] { Run(); });
}

bool SqliteCheckpointer::InForkedChild() const {
    return ::getpid() != ownerProcess_;
}

void SqliteCheckpointer::Stop(std::unique_ptr<SqliteCheckpointer>& checkpointer) {
    if (checkpointer && checkpointer->InForkedChild()) {
        // Its thread, connection and condition variables are the parent's: left as they are.
        (void)checkpointer.release();
        return;
    }
    checkpointer.reset();
}

SqliteCheckpointer::~SqliteCheckpointer() {
    if (worker_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_->join();
    } else if (durable_ < committed_) {
        CheckpointAll();
    }
    std::lock_guard gate(ForkGate());
    if (own_) sqlite3_close_v2(own_);
}

void SqliteCheckpointer::Attach(sqlite3* db) {
    // This checkpointer syncs the log before the database takes its frames: a commit need
    // not wait for the disk.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // Also ends the connection's own checkpoints, which SQLite runs from this same hook.
    sqlite3_wal_hook(db, OnCommit, this);
}

void SqliteCheckpointer::Committed() {
    if (InForkedChild()) return;
    std::unique_lock lock(mutex_);
    ++committed_;
    if (mode_ == Mode::OwnThread) {
        lock.unlock();
        wake_.notify_one();
        return;
    }
    // SQLite calls the hook with the commit done and its lock let go: a checkpoint may run.
    CheckpointWhatIsCommitted(lock);
}

bool SqliteCheckpointer::CheckpointWhatIsCommitted(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t target = committed_;
    lock.unlock();
    const bool ok = CheckpointAll();
    lock.lock();
    attempted_ = std::max(attempted_, target);
    if (ok) durable_ = std::max(durable_, target);
    return ok;
}

bool SqliteCheckpointer::WaitUntilDurable() {
    if (InForkedChild()) return true;
    std::unique_lock lock(mutex_);
    const std::uint64_t target = committed_;
    if (mode_ == Mode::OwnThread) {
        if (attempted_ >= target && durable_ < target) {
            // The last attempt failed: one more, now that someone waits for it.
            attempted_ = durable_;
            lock.unlock();
            wake_.notify_one();
            lock.lock();
        }
        settled_.wait(lock, [&] { return attempted_ >= target; });
        return durable_ >= target;
    }
    if (durable_ < target) CheckpointWhatIsCommitted(lock);
    return durable_ >= target;
}

bool SqliteCheckpointer::Pending() const {
    if (InForkedChild()) return false;
    std::lock_guard lock(mutex_);
    return durable_ < committed_;
}

std::string SqliteCheckpointer::TakeFailure() {
    if (InForkedChild()) return {};
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
}

void SqliteCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || attempted_ < committed_; });
        // At the end, what a failed attempt left behind is tried once more.
        if (stopping_ && attempted_ >= committed_ && durable_ < committed_) attempted_ = durable_;
        if (stopping_ && attempted_ >= committed_) break;
        const bool ok = CheckpointWhatIsCommitted(lock);
        settled_.notify_all();
        if (stopping_ && !ok) break;
    }
    settled_.notify_all();
}

bool SqliteCheckpointer::OpenOwnConnection() {
    if (sqlite3_open_v2(database_.c_str(), &own_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::lock_guard lock(mutex_);
        failure_ = own_ ? sqlite3_errmsg(own_) : "out of memory";
        sqlite3_close_v2(own_);
        own_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(own_, 1);
    // A full checkpoint syncs the log before it copies and the database after.
    sqlite3_exec(own_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return true;
}

bool SqliteCheckpointer::CheckpointAll() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int logFrames = 0;
        int copiedFrames = 0;
        int rc = SQLITE_OK;
        std::string error;
        {
            std::lock_guard gate(ForkGate());
            if (!own_ && !OpenOwnConnection()) return false;
            rc = sqlite3_wal_checkpoint_v2(own_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                           &copiedFrames);
            if (rc != SQLITE_OK) error = sqlite3_errmsg(own_);
        }
        // Every frame copied: the log was synced before and the database after the copy.
        if (rc == SQLITE_OK && copiedFrames >= logFrames) return true;
        const int primary = rc & 0xff;
        if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            std::lock_guard lock(mutex_);
            failure_ = error;
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    std::lock_guard lock(mutex_);
    failure_ = "the write-ahead log stayed in use; its last changes are not yet in the database";
    return false;
}

}  // namespace sc
