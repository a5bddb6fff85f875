#include "services/kit/analytics_service.h"

#include <filesystem>

#include <sqlite3.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace sc {

AnalyticsService::~AnalyticsService() {
    WaitForWorker();
    Close();
}

bool AnalyticsService::Open(const std::string& dataDir) {
    std::lock_guard lock(mutex_);
    if (db_) return true;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "analytics.sqlite3").string();
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        Log::Error("Analytics store '{}' could not be opened: {}", path,
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS analytics_events("
        "id INTEGER PRIMARY KEY, utc TEXT NOT NULL, game_seconds REAL NOT NULL, name TEXT NOT "
        "NULL);";
    char* error = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error("Analytics store '{}' has no usable event table: {}", path,
                   error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

void AnalyticsService::Close() {
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onAnswer) {
    WaitForWorker();
    const DependencyStatus answer = answer_;
    worker_ = std::thread([answer, onAnswer = std::move(onAnswer)] { onAnswer(answer); });
}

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
    if (!collectionEnabled_) return;
    events_.push_back(name);
    if (!db_) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO analytics_events(utc, game_seconds, name) VALUES(?,?,?)",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error("Analytics event '{}' not stored: {}", name, sqlite3_errmsg(db_));
        return;
    }
    const std::string utc = Clock::Format(Clock::UtcNow());
    sqlite3_bind_text(stmt, 1, utc.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(stmt, 2, gameSeconds);
    sqlite3_bind_text(stmt, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Log::Error("Analytics event '{}' not stored: {}", name, sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
}

std::vector<std::string> AnalyticsService::RecordedEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace sc
