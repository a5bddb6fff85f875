#include "engine/platform/prefs_database.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include <fmt/core.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_statement.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS plain_prefs ("
    " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS secure_prefs ("
    " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL,"
    " digest BLOB NOT NULL"
    ") WITHOUT ROWID;";

// Statements the stores prepare later; preparing them now tells a foreign schema apart.
constexpr const char* kSchemaProbes[] = {
    "SELECT key, type, value FROM plain_prefs LIMIT 0",
    "SELECT key, type, value, digest FROM secure_prefs LIMIT 0",
};

bool IsBrokenFileCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    const std::time_t secs = std::chrono::system_clock::to_time_t(Clock::UtcNow());
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

fs::path FreeBrokenName(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + UtcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

}  // namespace

PrefsDatabase::PrefsDatabase(const fs::path& file) : file_(file) {
    OpenResult result = TryOpen(file_.string());
    if (result == OpenResult::Broken) {
        CloseHandle();
        MoveAside();
        result = TryOpen(file_.string());
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    CloseHandle();
    Log::Error("Preferences cannot be kept in {}; this run keeps them in memory only",
               file_.string());
    if (TryOpen(":memory:") != OpenResult::Ok) {
        CloseHandle();
        Log::Error("Preferences are unavailable: SQLite could not open an in-memory database");
    }
}

PrefsDatabase::~PrefsDatabase() {
    CloseHandle();
}

void PrefsDatabase::CloseHandle() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefsDatabase::OpenResult PrefsDatabase::TryOpen(const std::string& target) {
    const int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail("open");
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 3000);
    return Prepare();
}

PrefsDatabase::OpenResult PrefsDatabase::Prepare() {
    {
        PrefsStatement wal(db_, "PRAGMA journal_mode=WAL");
        if (wal.Next() == PrefsStatement::Step::Error) return Fail("journal mode");
    }
    // Progress must outlive a power cut as well as a crash: sync the log on every commit.
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("synchronous mode");
    {
        PrefsStatement check(db_, "PRAGMA quick_check");
        if (check.Next() != PrefsStatement::Step::Row) return Fail("integrity check");
        if (check.Text(0).value_or("") != "ok") {
            Log::Error("Preference database {} failed its integrity check", file_.string());
            return OpenResult::Broken;
        }
    }
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail("schema");
    for (const char* probe : kSchemaProbes) {
        PrefsStatement statement(db_, probe);
        if (!statement.Valid()) {
            Log::Error("Preference database {} has tables of another layout: {}", file_.string(),
                       statement.Error());
            return OpenResult::Broken;
        }
    }
    return OpenResult::Ok;
}

PrefsDatabase::OpenResult PrefsDatabase::Fail(const char* step) {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const char* message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Log::Error("Preference database {}: {} failed: {}", file_.string(), step, message);
    return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
}

void PrefsDatabase::MoveAside() {
    const fs::path target = FreeBrokenName(file_);
    std::error_code ec;
    fs::rename(file_, target, ec);
    if (ec) {
        Log::Error("Could not move the broken preference database {} aside: {}", file_.string(),
                   ec.message());
        return;
    }
    movedAside_ = target;
    // The write-ahead log belongs to the broken file; it must not be replayed into a new one.
    const fs::path wal = file_.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
    fs::remove(file_.string() + "-shm", ec);
    Log::Error("Preference database {} was broken; moved it to {} and started a fresh one",
               file_.string(), target.string());
}

}  // namespace sc
