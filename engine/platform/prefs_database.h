#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/prefs.h"

struct sqlite3;

namespace sc {

class SqliteCheckpointer;

// The SQLite file that holds both preference stores. A file that is not a database or is
// corrupt is moved aside (<name>.broken-<UTC time>) after the rows that still read are
// salvaged into a fresh one. When the file cannot be written (a read-only folder, another copy
// of the game holding the folder) the stores live in memory for this run, starting from what
// the file holds, and the reason is kept for the player to see.
//
// Where the platform has threads, a commit to the file returns once SQLite has handed its
// write-ahead log frames to the system (a killed process keeps them) and a worker thread syncs
// them to the disk (SqliteCheckpointer): the committing thread never waits for the disk.
class PrefsDatabase {
  public:
    // `writable` is false when this process may not write the file (another copy has it).
    PrefsDatabase(const std::filesystem::path& file, bool writable);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }
    // False when the stores fell back to memory: nothing written now outlives the run.
    bool IsPersistent() const { return persistent_; }
    // Why progress is not being saved; empty while every write has reached the file.
    const std::string& SaveProblem() const { return saveProblem_; }
    Prefs::SaveStatus Status() const { return status_; }
    void ReportWriteFailure(const std::string& error);
    // Takes up what the syncing thread reported: a failed sync is a failed write.
    void CollectSyncFailure();
    // Blocks until every commit is on the disk; false when one could not be synced.
    bool WaitUntilSynced();
    // True while a commit has not yet been synced to the disk.
    bool SyncPending() const;
    // Tests that stop the process at a chosen write want the same writes in the same order
    // every run: the sync of a database opened after this call then runs on the committing
    // thread, right after the commit.
    static void SetSyncOnCommittingThread(bool onCommittingThread);
    // Where a broken file was moved to while opening; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

    // Runs `body` in one write transaction: every write it makes is committed together, or
    // none is. Nested calls join the outer transaction. False when it did not commit.
    bool Transaction(const std::function<bool()>& body);

    // Copies the database `source` (with what its write-ahead log holds) into a new file
    // `target`, reading `source` only: a log or shared memory that reading makes beside it is
    // removed again. False when it could not be read (logged).
    static bool CopyFile(const std::filesystem::path& source, const std::filesystem::path& target);

    // One row as stored, digest included.
    struct Row {
        std::string table;
        std::string key;
        std::int64_t type = 0;
        std::string value;
        std::string digest;
        bool hasDigest = false;
        bool SameEntry(const Row& other) const {
            return type == other.type && value == other.value && digest == other.digest;
        }
    };
    // Every row of both tables.
    std::vector<Row> AllRows() const;
    // What the file held when this read-only database was made from it (empty otherwise).
    const std::vector<Row>& RowsAtOpen() const { return rowsAtOpen_; }
    // Writes `row` as it is (a tamper-checked row keeps its digest); false when it failed.
    bool PutRow(const Row& row);
    bool DeleteRow(const std::string& table, const std::string& key);
    bool InTransaction() const { return transactionDepth_ > 0; }

    static constexpr const char* kPlainTable = "plain_prefs";
    static constexpr const char* kSecureTable = "secure_prefs";

  private:
    enum class OpenResult { Ok, Broken, Unavailable };

    OpenResult TryOpen(const std::string& target);
    OpenResult Prepare();
    OpenResult Fail(const char* step);
    void CloseHandle();
    void MoveAside();
    void OpenInMemoryFromFile();
    bool CopyFileIntoMemory();
    std::vector<Row> SalvageRows() const;
    void RestoreRows(const std::vector<Row>& rows);
    void WarnIfEmptyFile() const;
    bool Exec(const char* sql);
    void StartSyncing();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    std::string saveProblem_;
    Prefs::SaveStatus status_ = Prefs::SaveStatus::Saved;
    int transactionDepth_ = 0;
    std::vector<Row> rowsAtOpen_;
    bool transactionFailed_ = false;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace sc
