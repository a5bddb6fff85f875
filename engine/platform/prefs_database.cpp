/*
 * Opens the SQLite file behind both preference stores, recovers from a broken or unwritable one,
 * and groups writes into transactions. The constructor ends on the file itself, on a fresh file
 * filled with salvaged rows, or on an in-memory database, which starts from the file's contents
 * where those may be read. TryOpen and Prepare serve all these paths, and their result separates a
 * broken file, which is moved aside, from one that is merely unavailable, which stays in place.
 * Once the file is open, a checkpointer may take over the syncing; it has to stop before the
 * handle closes. The first save problem recorded is the one kept.
 */
#include "engine/platform/prefs_database.h"

#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <optional>
#include <set>
#include <system_error>

#include <fmt/core.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/background_work.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/prefs_statement.h"
#include "engine/platform/sqlite_checkpointer.h"
#include "engine/platform/sqlite_side_files.h"
#include "engine/platform/storage_sync.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

// IF NOT EXISTS lets this run at every open, but it also passes over an existing table with other
// columns, which the probes below catch. WITHOUT ROWID stores the rows in key order, the order
// SalvageRows scans in. The table names must match kPlainTable and kSecureTable.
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

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Other failures, such as a full disk or a lock, must not count as
// broken, or a good file would be moved aside.
bool IsBrokenFileCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Has no colons, so it fits in a file name, and its fixed width makes names sort by time: 5 March
// 2024, 07:08:09 gives 20240305T070809Z.
std::string UtcStamp() {
    const std::time_t secs = std::chrono::system_clock::to_time_t(Clock::UtcNow());
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// A URI that opens `file` for reading only; `immutable` also skips the write-ahead log's
// shared memory, which a read-only folder cannot hold.
std::string ReadOnlyUri(const fs::path& file, bool immutable) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        // In a URI '?' starts the parameters, '#' the fragment and '%' an escape, so a raw one
        // would change the path: "a#1" becomes "a%231".
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri.push_back(c);
    }
    // With mode=ro SQLite still reads the write-ahead log; with immutable=1 it does not, so
    // commits that are only in the log are not seen.
    uri += immutable ? "?immutable=1" : "?mode=ro";
    return uri;
}

// The caller closes the handle. SQLite reads the file's contents only when first used, so a handle
// from here does not yet prove that the file is readable.
sqlite3* OpenReadOnly(const fs::path& file, bool immutable) {
    sqlite3* db = nullptr;
    const std::string uri = ReadOnlyUri(file, immutable);
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // SQLite usually gives a handle even when the open fails, and it must be closed; closing
        // null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Read once per database, in StartSyncing, so a change does not affect one that is already open.
std::atomic<bool> g_syncOnCommittingThread{false};

// Two broken files within one second share a stamp, so the second gets "-1" after it. Without the
// search, the rename in MoveAside could replace the earlier file.
fs::path FreeBrokenName(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + UtcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

}  // namespace

// Leaves status_ at Saved only when the file itself is open for writing. If even the in-memory
// database fails, db_ stays null and Transaction returns false.
PrefsDatabase::PrefsDatabase(const fs::path& file, bool writable) : file_(file) {
    // A pipe or a device in the store's place would hang or flood SQLite: defaults this run,
    // and the file is left as it is.
    if (const std::string problem = FileReader::DatabaseProblem(file_); !problem.empty()) {
        status_ = Prefs::SaveStatus::CannotWrite;
        saveProblem_ = fmt::format("preferences cannot be kept: {}", problem);
        Log::Error("Preferences: {}; this run starts from defaults and keeps them in memory only",
                   saveProblem_);
        if (TryOpen(":memory:") != OpenResult::Ok) CloseHandle();
        return;
    }
    if (!writable) {
        status_ = Prefs::SaveStatus::OtherCopyRunning;
        saveProblem_ = fmt::format(
            "another copy of the game is using the data folder {}; this copy does not save",
            file_.parent_path().string());
        Log::Error("Preferences: {}", saveProblem_);
        OpenInMemoryFromFile();
        // Taken before any caller can write, so comparing AllRows with it later shows what this
        // run changed.
        rowsAtOpen_ = AllRows();
        return;
    }
    // Has to come before TryOpen, which writes the schema into an empty file and so removes the
    // sign.
    WarnIfEmptyFile();
    const SqliteSideFiles sideFiles(file_);
    OpenResult result = TryOpen(file_.string());
    if (result == OpenResult::Broken) {
        // SalvageRows opens a connection of its own by the same path, so it must run before
        // MoveAside renames the file. If the rename fails, the second TryOpen meets the same file
        // again, and anything but Ok ends in the memory fallback below.
        CloseHandle();
        const std::vector<Row> salvaged = SalvageRows();
        MoveAside();
        result = TryOpen(file_.string());
        if (result == OpenResult::Ok) RestoreRows(salvaged);
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        StartSyncing();
        return;
    }
    CloseHandle();
    // A full disk is not a broken file: what the attempt made beside it holds nothing.
    sideFiles.RemoveCreated();
    status_ = Prefs::SaveStatus::CannotWrite;
    saveProblem_ = fmt::format("preferences cannot be written to {}", file_.string());
    Log::Error("Preferences cannot be kept in {}; this run keeps them in memory only",
               file_.string());
    OpenInMemoryFromFile();
}

// TryOpen first makes empty tables, so a missing or unreadable file still leaves a working store.
// A successful copy replaces the whole database, schema included, so Prepare has to check it
// again.
void PrefsDatabase::OpenInMemoryFromFile() {
    if (TryOpen(":memory:") != OpenResult::Ok) {
        CloseHandle();
        Log::Error("Preferences are unavailable: SQLite could not open an in-memory database");
        return;
    }
    // What the file holds is the player's progress even when it cannot be written: show it.
    if (!CopyFileIntoMemory() || Prepare() == OpenResult::Ok) return;
    Log::Error("Preferences read from {} are unusable; starting from defaults", file_.string());
    // The unusable contents now fill the in-memory database, so it is dropped and a new empty one
    // is made.
    CloseHandle();
    if (TryOpen(":memory:") != OpenResult::Ok) CloseHandle();
}

// What the opening wrote (a salvage, the schema) was synced as it went; from now on the
// commits leave the syncing to the checkpointer. Without threads (the browser, whose files
// reach lasting storage through StorageSync) each commit keeps syncing as it is made.
void PrefsDatabase::StartSyncing() {
    if (!BackgroundWork::HasThreads()) return;
    checkpointer_ = std::make_unique<SqliteCheckpointer>(
        file_, g_syncOnCommittingThread ? SqliteCheckpointer::Mode::Inline
                                        : SqliteCheckpointer::Mode::OwnThread);
    checkpointer_->Attach(db_);
}

void PrefsDatabase::SetSyncOnCommittingThread(bool onCommittingThread) {
    g_syncOnCommittingThread = onCommittingThread;
}

// The checkpointer knows the file and the handle but not this object, so a failed sync shows in
// SaveProblem only after this has fetched it.
void PrefsDatabase::CollectSyncFailure() {
    if (!checkpointer_) return;
    if (const std::string failure = checkpointer_->TakeFailure(); !failure.empty()) {
        Log::Error("Preferences: a change could not be synced to {}: {}", file_.string(), failure);
        ReportWriteFailure(failure);
    }
}

bool PrefsDatabase::WaitUntilSynced() {
    // Waits before collecting, so that a failure of the last sync is reported too. Without a
    // checkpointer there is nothing to wait for and the answer is true.
    const bool synced = !checkpointer_ || checkpointer_->WaitUntilDurable();
    CollectSyncFailure();
    return synced;
}

bool PrefsDatabase::SyncPending() const {
    return checkpointer_ && checkpointer_->Pending();
}

PrefsDatabase::~PrefsDatabase() {
    // Everything committed reaches the disk before the file closes; the close syncs as well.
    SqliteCheckpointer::Stop(checkpointer_);
    // Closing the last connection makes SQLite move the log into the file, and this setting
    // decides whether that step syncs, so it must come before the close.
    if (db_) Exec("PRAGMA synchronous=FULL");
    CloseHandle();
}

// Setting db_ to null lets this be called again: the constructor may close a failed handle and the
// destructor then finds nothing to do.
void PrefsDatabase::CloseHandle() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Overwrites db_, so an earlier handle must be closed first. After a failure db_ may still hold a
// handle, which Fail reads the error from and the caller then closes.
PrefsDatabase::OpenResult PrefsDatabase::TryOpen(const std::string& target) {
    const int rc =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail("open");
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 3000);
    return Prepare();
}

// Runs on the file and again on a copy taken into memory. The integrity check comes before the
// schema, so that no tables are added to a damaged file.
PrefsDatabase::OpenResult PrefsDatabase::Prepare() {
    {
        PrefsStatement wal(db_, "PRAGMA journal_mode=WAL");
        // Only an error counts: an in-memory database cannot use WAL and answers "memory" instead,
        // which is accepted.
        if (wal.Next() == PrefsStatement::Step::Error) return Fail("journal mode");
    }
    // Progress must outlive a power cut as well as a crash: sync the log on every commit.
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("synchronous mode");
    {
        // quick_check gives a single row "ok" for a sound file and otherwise rows that describe
        // the damage, so the first row is enough. It skips the comparison of indexes with tables
        // that makes integrity_check slower.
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
        // Compiling the statement already resolves the table and column names, so a missing column
        // shows here without reading a row.
        if (!statement.Valid()) {
            Log::Error("Preference database {} has tables of another layout: {}", file_.string(),
                       statement.Error());
            return OpenResult::Broken;
        }
    }
    return OpenResult::Ok;
}

// Must be called right after the failing step, since another call on db_ would replace the error
// it reads. A null handle means SQLite could not allocate one, hence the out-of-memory code.
PrefsDatabase::OpenResult PrefsDatabase::Fail(const char* step) {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const char* message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Log::Error("Preference database {}: {} failed: {}", file_.string(), step, message);
    return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
}

bool PrefsDatabase::CopyFileIntoMemory() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return false;
    // Only read: what reading makes beside the file goes again.
    const SqliteSideFiles sideFiles(file_);
    // The destructor covers each return below, and it runs after the loop has closed its source
    // connection.
    struct Tidy {
        const SqliteSideFiles& files;
        ~Tidy() { files.RemoveCreated(); }
    } tidy{sideFiles};
    // The first try includes the log's commits. The immutable one is for a folder where the log's
    // shared memory cannot be made, and it may miss the latest commits.
    for (const bool immutable : {false, true}) {
        sqlite3* source = OpenReadOnly(file_, immutable);
        if (!source) continue;
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
        // -1 copies all pages in one step. If that does not end in SQLITE_DONE, finishing the
        // backup rolls the target back, so the next try starts from the earlier contents.
        const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
        sqlite3_close_v2(source);
        if (copied) {
            Log::Info("Preferences read from {}; changes in this run are not saved",
                      file_.string());
            return true;
        }
    }
    Log::Error("Preference database {} could not be read either; starting from defaults",
               file_.string());
    return false;
}

bool PrefsDatabase::CopyFile(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the check below instead of passing for a missing file.
    if (!fs::exists(fs::symlink_status(source, ec))) return false;
    if (const std::string problem = FileReader::DatabaseProblem(source); !problem.empty()) {
        Log::Error("Preferences: {}; they are not read", problem);
        return false;
    }
    const SqliteSideFiles sideFiles(source);
    bool copied = false;
    for (const bool immutable : {false, true}) {
        sqlite3* from = OpenReadOnly(source, immutable);
        sqlite3* to = nullptr;
        if (from && sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
            copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            if (backup) sqlite3_backup_finish(backup);
        }
        // Both handles are closed in each round, including one left by a failed open, so the
        // second try starts with new connections.
        sqlite3_close_v2(to);
        sqlite3_close_v2(from);
        if (copied) break;
    }
    sideFiles.RemoveCreated();
    if (!copied)
        Log::Error("Preference database {} could not be copied to {}", source.string(),
                   target.string());
    return copied;
}

// Every row that still reads, scanning each table from both ends so that one bad page in
// the middle loses only the rows on it.
std::vector<PrefsDatabase::Row> PrefsDatabase::SalvageRows() const {
    std::vector<Row> rows;
    // Reading may leave a log and shared memory beside the file; they are not part of it.
    const SqliteSideFiles sideFiles(file_);
    // Not immutable, so that rows still in the write-ahead log are salvaged as well.
    sqlite3* source = OpenReadOnly(file_, false);
    if (!source) return rows;
    const struct {
        const char* table;
        bool digest;
    } tables[] = {{kPlainTable, false}, {kSecureTable, true}};
    for (const auto& t : tables) {
        // The two scans overlap, and this keeps each key once. With keys a to f and c unreadable,
        // ASC gives a and b before it stops, and DESC gives f, e and d.
        std::set<std::string> seen;
        for (const char* order : {"ASC", "DESC"}) {
            PrefsStatement scan(source, fmt::format("SELECT key, type, value{} FROM {} ORDER BY "
                                                    "key {}",
                                                    t.digest ? ", digest" : "", t.table, order));
            // A statement that does not compile, for instance because the table is missing, would
            // fail in the other direction too.
            if (!scan.Valid()) break;
            while (scan.Next() == PrefsStatement::Step::Row) {
                std::optional<std::string> key = scan.Text(0);
                std::optional<std::string> value = scan.Text(2);
                if (!key || !value || !seen.insert(*key).second) continue;
                rows.push_back({t.table, *key, scan.Int(1), *value,
                                t.digest ? scan.Blob(3) : std::string(), t.digest});
            }
        }
    }
    sqlite3_close_v2(source);
    sideFiles.RemoveCreated();
    return rows;
}

// Reads through db_, so inside an open transaction it also sees that transaction's uncommitted
// changes.
std::vector<PrefsDatabase::Row> PrefsDatabase::AllRows() const {
    std::vector<Row> rows;
    if (!db_) return rows;
    for (const bool digest : {false, true}) {
        const char* table = digest ? kSecureTable : kPlainTable;
        PrefsStatement scan(
            db_, fmt::format("SELECT key, type, value{} FROM {}", digest ? ", digest" : "", table));
        while (scan.Valid() && scan.Next() == PrefsStatement::Step::Row) {
            std::optional<std::string> key = scan.Text(0);
            std::optional<std::string> value = scan.Text(2);
            if (!key || !value) continue;
            rows.push_back(
                {table, *key, scan.Int(1), *value, digest ? scan.Blob(3) : std::string(), digest});
        }
    }
    return rows;
}

// Replaces a row with the same key. The table name is formatted into the SQL because SQLite can
// bind values but not names. Outside Transaction the write commits by itself.
bool PrefsDatabase::PutRow(const Row& row) {
    PrefsStatement insert(
        db_, fmt::format("INSERT OR REPLACE INTO {} (key, type, value{}) VALUES "
                         "(?1, ?2, ?3{})",
                         row.table, row.hasDigest ? ", digest" : "", row.hasDigest ? ", ?4" : ""));
    insert.BindText(1, row.key);
    insert.BindInt(2, row.type);
    insert.BindText(3, row.value);
    if (row.hasDigest) insert.BindBlob(4, row.digest);
    return insert.Run();
}

// Deleting a key that is not there is no error to SQLite.
bool PrefsDatabase::DeleteRow(const std::string& table, const std::string& key) {
    PrefsStatement remove(db_, fmt::format("DELETE FROM {} WHERE key = ?1", table));
    remove.BindText(1, key);
    return remove.Run();
}

void PrefsDatabase::RestoreRows(const std::vector<Row>& rows) {
    if (rows.empty()) return;
    int restored = 0;
    // One transaction means one commit for all rows rather than a disk sync for each.
    Transaction([&] {
        for (const Row& row : rows) {
            // IGNORE keeps a row that is already in the new file, where PutRow would replace it.
            PrefsStatement insert(
                db_, fmt::format("INSERT OR IGNORE INTO {} (key, type, value{}) VALUES (?1, ?2, "
                                 "?3{})",
                                 row.table, row.hasDigest ? ", digest" : "",
                                 row.hasDigest ? ", ?4" : ""));
            insert.BindText(1, row.key);
            insert.BindInt(2, row.type);
            insert.BindText(3, row.value);
            if (row.hasDigest) insert.BindBlob(4, row.digest);
            if (insert.Run()) ++restored;
        }
        // True even when some inserts failed, so one bad row does not roll back the others.
        return true;
    });
    // Salvaged tamper-checked rows keep their digests, so a forged one still reads as absent.
    Log::Warn("Preference database {}: salvaged {} of its entries from the broken file",
              file_.string(), restored);
}

void PrefsDatabase::WarnIfEmptyFile() const {
    std::error_code ec;
    if (!fs::exists(file_, ec) || fs::file_size(file_, ec) != 0 || ec) return;
    const fs::path wal = file_.string() + "-wal";
    // A killed process can leave its commits in the log while the main file is still empty, so a
    // log with contents means nothing is lost.
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return;
    Log::Error(
        "Preference database {} is empty (0 bytes): stage, coins and settings start from their "
        "defaults",
        file_.string());
}

bool PrefsDatabase::Exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PrefsDatabase::ReportWriteFailure(const std::string& error) {
    // The first reason stays: a copy that opened as OtherCopyRunning does not turn into
    // WriteFailed later.
    if (!saveProblem_.empty()) return;
    status_ = Prefs::SaveStatus::WriteFailed;
    saveProblem_ = fmt::format("progress could not be saved to {}: {}", file_.string(), error);
}

bool PrefsDatabase::Transaction(const std::function<bool()>& body) {
    if (!db_) return false;
    // A nested call has no savepoint of its own, so its writes cannot be undone alone. When it
    // fails, the flag makes the outermost call roll everything back, even if the outer body
    // ignores the result and returns true.
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        const bool ok = body();
        --transactionDepth_;
        if (!ok) transactionFailed_ = true;
        return ok;
    }
    // IMMEDIATE takes the write lock at the start, waiting up to the 3000 ms busy timeout. What
    // the body reads therefore cannot be changed by another process before it writes.
    if (!Exec("BEGIN IMMEDIATE")) {
        const std::string error = sqlite3_errmsg(db_);
        Log::Error("Preferences: a change could not start: {}", error);
        ReportWriteFailure(error);
        return false;
    }
    transactionDepth_ = 1;
    transactionFailed_ = false;
    const bool ok = body() && !transactionFailed_;
    transactionDepth_ = 0;
    if (ok && Exec("COMMIT")) {
        StorageSync::Flush();
        return true;
    }
    // Read before ROLLBACK, which would replace the message.
    const std::string error = sqlite3_errmsg(db_);
    Exec("ROLLBACK");
    // A body that returns false asked for the rollback, so only a failed COMMIT counts as a save
    // problem.
    if (ok) {
        Log::Error("Preferences: a change could not be committed: {}", error);
        ReportWriteFailure(error);
    }
    return false;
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
    // SQLite looks for the log under the database's name plus "-wal", so renaming both alike keeps
    // the broken file's last commits with it. The "-shm" file is only an index that SQLite
    // rebuilds from the log, so it can be deleted.
    if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
    fs::remove(file_.string() + "-shm", ec);
    Log::Error("Preference database {} was broken; moved it to {} and started a fresh one",
               file_.string(), target.string());
}

}  // namespace sc
