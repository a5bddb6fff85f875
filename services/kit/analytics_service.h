#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace sc {

class SqliteCheckpointer;

// The analytics platform stand-in. Events are kept in the table
//   analytics_events(id INTEGER PRIMARY KEY, utc TEXT, game_seconds REAL, name TEXT)
// of analytics.sqlite3 in the data folder, so that a run's events can be read back.
class AnalyticsService {
  public:
    enum class DependencyStatus { Available = 0, UnavailableDisabled, UnavailableMissing };

    AnalyticsService();
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Opens (or creates) the event table in `dataDir`; without it events stay in memory only.
    // A file that is not a database or is corrupt is moved aside and a fresh one is made.
    bool Open(const std::string& dataDir);
    void Close();

    // What the next dependency check answers; tests set a failure.
    void SetDependencyAnswer(DependencyStatus status) { answer_ = status; }
    // Answers on a worker thread, as the real platform does.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);
    void WaitForWorker();

    void SetCollectionEnabled(bool enabled);
    bool CollectionEnabled() const;
    void LogEvent(const std::string& name, double gameSeconds);

    // Every event recorded since the service was created, in order.
    std::vector<std::string> RecordedEvents() const;
    // False once an event could not be written to the event table (or there is none).
    bool EventsStored() const;

  private:
    bool OpenFile(const std::string& path, bool& broken);
    bool UsableFile(bool& broken);
    void CloseFile();
    bool StartSyncing(const std::string& path);

    mutable std::mutex mutex_;
    mutable bool storeFailed_ = false;
    sqlite3* db_ = nullptr;
    bool collectionEnabled_ = false;
    DependencyStatus answer_ = DependencyStatus::Available;
    std::vector<std::string> events_;
    std::thread worker_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace sc
