#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

// A key-value preference store. The game has two with this one API: the plain store and the
// tamper-checked store, both kept in one SQLite database in the data folder. Every write is
// committed before it returns: in the system's hands, so that a process killed the moment
// after keeps it. Where the platform has threads, a worker then syncs it to the disk (safe
// from a power cut too) within the disk's sync time, without the caller waiting for it;
// closing the stores waits for it. An entry that cannot be trusted (edited, unreadable, or of
// another type than asked for) reads as absent, so the caller's default is returned; it is
// logged once per key, with the key's name and never its value.
//
// Main thread only.
class Prefs {
  public:
    virtual ~Prefs() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    // True once the write is committed; a failed write is logged and leaves the old value.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // Adds `delta` to the stored int (or to `defaultValue` when there is none) in one
    // transaction, stopping at the ends of int, and gives the value now stored. Adding to what
    // is stored rather than writing back a value read earlier keeps a change made meanwhile.
    // None when the write failed (logged; the stored value is unchanged).
    virtual std::optional<int> AddInt(std::string_view key, int delta, int defaultValue = 0) = 0;
    // False for an entry that would read as absent.
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    // The engine's plain store and the tamper-checked store. They open in the data folder
    // on first use unless Open chose another place.
    static Prefs& Plain();
    static Prefs& Secure();

    // Opens both stores in `dataDir` (prefs.sqlite3) and locks the folder for this process; a
    // folder another process holds opens read-only. The tamper check's key lives in
    // `keyFile`, by default prefs.key beside the database; it is made on first run. Losing
    // it makes every tamper-checked entry read as absent (logged once at open).
    static void Open(const std::filesystem::path& dataDir,
                     const std::filesystem::path& keyFile = {});
    // Opens both stores in a fresh folder of their own, removed at Close: for previews and
    // tools that drive the game but must never write the player's progress.
    static void OpenScratch();
    // Opens both stores on a scratch copy of the data folder `dataDir` (its regular files,
    // the database read through SQLite), removed at Close, and returns the copy's folder (empty
    // when none could be made: the stores are then scratch and empty). The player's folder is
    // only read: a preview of his progress can change the copy as it likes.
    static std::filesystem::path OpenScratchCopyOf(const std::filesystem::path& dataDir);
    // True while the stores are a scratch of their own (OpenScratch, OpenScratchCopyOf).
    static bool IsScratch();
    static void Close();
    static bool IsOpen();
    // Runs `body` so that all its writes, in both stores, are committed together or not at all.
    static bool Transaction(const std::function<bool()>& body);
    // Why progress is not being saved (the folder is read-only, the disk is full, another copy
    // of the game holds the folder); empty while every write reaches the file.
    static std::string SaveProblem();
    enum class SaveStatus { Saved, OtherCopyRunning, CannotWrite, WriteFailed };
    static SaveStatus CurrentSaveStatus();
    // Blocks until every committed write is synced to the disk; false when one could not be
    // (the save problem then says why). Closing the stores does this too.
    static bool WaitUntilSynced();
    // True while a committed write is still waiting for the disk's sync.
    static bool SyncPending();
    // A copy that opened read-only because another copy held the folder tries its lock again
    // (every write does so first; the game also asks about once a second). Once it has the
    // lock the stores move to the file: what this run changed meanwhile is written there
    // (an int changed on both sides gets this run's difference added, anything else changed
    // on both sides keeps the file's value) and Generation() goes up, so that whoever holds
    // values read from the stores reads them again. True when the lock was taken now.
    static bool RetryLock();
    // RetryLock at most once a second of real time.
    static bool RetryLockWhenDue();
    // Goes up each time the stores start over on other contents without being reopened.
    static std::uint64_t Generation();
    static std::filesystem::path DatabasePath();

    static constexpr const char* kDatabaseFileName = "prefs.sqlite3";
    static constexpr const char* kKeyFileName = "prefs.key";
};

}  // namespace sc
