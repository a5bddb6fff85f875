/*
 * Records named analytics events in memory and, when a store can be opened, as rows of an SQLite
 * table. Open tries the file, checks it and replaces it once if it is broken; after that LogEvent
 * inserts one row per event and EventsStored tells whether the rows have held. The mutex guards
 * the event list, the collection flag and the database handle, while the dependency answer and the
 * worker thread are used without it. The private file helpers expect their caller to hold the lock
 * already, because a std::mutex cannot be locked twice by one thread.
 */
#include "services/kit/analytics_service.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/background_work.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/sqlite_checkpointer.h"
#include "engine/platform/sqlite_side_files.h"

namespace sc {

// Defined here because the header only declares SqliteCheckpointer, and the unique_ptr member
// needs the whole type.
AnalyticsService::AnalyticsService() = default;

// The worker is joined first: destroying a std::thread that is still joinable ends the program.
AnalyticsService::~AnalyticsService() {
    WaitForWorker();
    Close();
}

bool AnalyticsService::Open(const std::string& dataDir) {
    std::lock_guard lock(mutex_);
    // A second call while the store is open changes nothing, so a failure already noted in
    // storeFailed_ stays noted.
    if (db_) return true;
    storeFailed_ = false;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "analytics.sqlite3").string();
    const SqliteSideFiles sideFiles(path);
    // A pipe or a device in the store's place is moved aside unopened: SQLite would wait on it.
    const std::string notAFile = FileReader::DatabaseProblem(path);
    if (!notAFile.empty()) Log::Error("Analytics store: {}", notAFile);
    bool broken = !notAFile.empty();
    if (notAFile.empty() && OpenFile(path, broken) && UsableFile(broken)) return StartSyncing(path);
    CloseFile();
    // With no file on disk there is nothing to move aside. EventsStored still answers false,
    // because db_ is null.
    if (!std::filesystem::exists(path, ec)) return false;
    if (!broken) {
        // A full disk or a folder that cannot be written: the file is fine and stays.
        sideFiles.RemoveCreated();
        Log::Error("Analytics store '{}' cannot be written now; this run's events are not kept",
                   path);
        storeFailed_ = true;
        return false;
    }
    const std::string aside =
        path + ".broken-" + std::to_string(std::chrono::system_clock::to_time_t(Clock::UtcNow()));
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("Analytics store '{}' is unusable and could not be moved aside: {}", path,
                   ec.message());
        storeFailed_ = true;
        return false;
    }
    // A leftover log or journal belongs to the old file, and SQLite could replay it into the fresh
    // one of the same name.
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    std::filesystem::remove(path + "-journal", ec);
    Log::Error("Analytics store '{}' was unusable; moved it to '{}' and started a fresh one", path,
               aside);
    if (FileReader::DatabaseProblem(path).empty() && OpenFile(path, broken) && UsableFile(broken))
        return StartSyncing(path);
    CloseFile();
    storeFailed_ = true;
    return false;
}

namespace {
// Only a file that is not a database, or a corrupt one, is moved aside.
bool IsBrokenFileCode(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
}  // namespace

bool AnalyticsService::OpenFile(const std::string& path, bool& broken) {
    // SQLite usually hands back a handle even when opening fails, so the caller must run CloseFile
    // after a false result. Opening does not read the file yet; one that is not a database shows
    // up at the first statement below.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        broken = db_ && IsBrokenFileCode(sqlite3_extended_errcode(db_));
        Log::Error("Analytics store '{}' could not be opened: {}", path,
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS analytics_events("
        "id INTEGER PRIMARY KEY, utc TEXT NOT NULL, game_seconds REAL NOT NULL, name TEXT NOT "
        "NULL);";
    char* error = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        broken = IsBrokenFileCode(sqlite3_extended_errcode(db_));
        Log::Error("Analytics store '{}' has no usable event table: {}", path,
                   error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// A table that can be written but whose pages are corrupt would lose what is added to it.
bool AnalyticsService::UsableFile(bool& broken) {
    // A healthy file answers with the single row "ok" and a damaged one with rows describing the
    // damage, so the first row is enough. If no row comes, the error code tells a broken file from
    // one that is merely locked or unreadable now.
    sqlite3_stmt* check = nullptr;
    const bool ran =
        sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW;
    bool ok = false;
    if (ran) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        ok = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
        broken = !ok;
    } else {
        broken = IsBrokenFileCode(sqlite3_extended_errcode(db_));
    }
    sqlite3_finalize(check);
    return ok;
}

// An event's commit hands its syncing to a worker thread where there are threads, so that
// logging one never waits for the disk.
bool AnalyticsService::StartSyncing(const std::string& path) {
    if (!BackgroundWork::HasThreads()) return true;
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path, SqliteCheckpointer::Mode::OwnThread);
    checkpointer_->Attach(db_);
    return true;
}

// Needs mutex_ held. The checkpointer stops while the connection it is attached to is still open,
// and the null checks let this run after a failed open or a second time.
void AnalyticsService::CloseFile() {
    // What is committed reaches the disk before the file closes, and the close syncs too.
    SqliteCheckpointer::Stop(checkpointer_);
    if (db_) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void AnalyticsService::Close() {
    std::lock_guard lock(mutex_);
    CloseFile();
}

void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onAnswer) {
    // Assigning to a thread that is still joinable would end the program, so an earlier check
    // finishes first. The answer is copied for the worker, so a later SetDependencyAnswer cannot
    // race with it.
    WaitForWorker();
    const DependencyStatus answer = answer_;
    if (!BackgroundWork::HasThreads()) {
        onAnswer(answer);
        return;
    }
    worker_ = std::thread([answer, onAnswer = std::move(onAnswer)] { onAnswer(answer); });
}

// Must not be called from within the dependency callback on the worker: a thread cannot join
// itself.
void AnalyticsService::WaitForWorker() {
    if (worker_.joinable()) worker_.join();
}

void AnalyticsService::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

bool AnalyticsService::CollectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

void AnalyticsService::LogEvent(const std::string& name, double gameSeconds) {
    std::lock_guard lock(mutex_);
    // While collection is off an event is dropped, not queued: it reaches neither the list nor the
    // table.
    if (!collectionEnabled_) return;
    events_.push_back(name);
    if (!db_) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO analytics_events(utc, game_seconds, name) VALUES(?,?,?)",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error("Analytics event '{}' not stored: {}", name, sqlite3_errmsg(db_));
        storeFailed_ = true;
        return;
    }
    const std::string utc = Clock::Format(Clock::UtcNow());
    sqlite3_bind_text(stmt, 1, utc.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(stmt, 2, gameSeconds);
    sqlite3_bind_text(stmt, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    // No transaction is open, so this step also commits the row. A failure is remembered for
    // EventsStored, but the event stays in events_.
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::Error("Analytics event '{}' not stored: {}", name, sqlite3_errmsg(db_));
        storeFailed_ = true;
    }
    sqlite3_finalize(stmt);
}

bool AnalyticsService::EventsStored() const {
    std::lock_guard lock(mutex_);
    // Waits with the mutex held, so LogEvent on another thread blocks until the sync is settled. A
    // failed sync sets storeFailed_, which stays set until Open next opens a closed store.
    if (checkpointer_ && checkpointer_->WaitUntilDurable() == false) {
        if (const std::string failure = checkpointer_->TakeFailure(); !failure.empty())
            Log::Error("Analytics events could not be synced: {}", failure);
        storeFailed_ = true;
    }
    return db_ && !storeFailed_;
}

std::vector<std::string> AnalyticsService::RecordedEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace sc
