#include "engine/platform/prefs.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/saturating.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs_database.h"
#include "engine/platform/prefs_signer.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/scratch_dir.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlainStoreName = "plain";
constexpr const char* kSecureStoreName = "secure";

struct OpenStores {
    std::unique_ptr<DataFolderLock> lock;
    std::unique_ptr<PrefsDatabase> database;
    std::unique_ptr<PrefsSigner> signer;
    std::unique_ptr<PrefsStore> plain;
    std::unique_ptr<PrefsStore> secure;
    fs::path scratchDir;  // removed with the stores
    fs::path dataDir;

    OpenStores() = default;
    OpenStores(const OpenStores&) = delete;
    OpenStores& operator=(const OpenStores&) = delete;
    // Also when the process ends with the stores open (a preview's scratch stores are never
    // closed by the command that made them): the database closes before the folder is
    // unlocked, and a scratch folder goes with them.
    ~OpenStores() {
        // The stores go before the database and the signer that were handed to them.
        secure.reset();
        plain.reset();
        database.reset();
        signer.reset();
        lock.reset();
        // The error_code form keeps a filesystem error from leaving the destructor as an
        // exception, which would end the process.
        std::error_code ec;
        if (!scratchDir.empty()) fs::remove_all(scratchDir, ec);
    }
};

std::unique_ptr<OpenStores>& Current() {
    static std::unique_ptr<OpenStores> stores;
    return stores;
}

std::uint64_t g_generation = 0;

bool IsInt(const PrefsDatabase::Row& row) {
    return row.type == 1;
}

std::optional<int> IntOf(const PrefsDatabase::Row& row) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(row.value, &used);
        if (used == row.value.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

using RowKey = std::pair<std::string, std::string>;
using RowMap = std::map<RowKey, PrefsDatabase::Row>;

RowMap ByKey(const std::vector<PrefsDatabase::Row>& rows) {
    RowMap map;
    for (const auto& row : rows) map[{row.table, row.key}] = row;
    return map;
}

const PrefsDatabase::Row* Find(const RowMap& map, const RowKey& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

bool SameOrBothAbsent(const PrefsDatabase::Row* a, const PrefsDatabase::Row* b) {
    return (!a && !b) || (a && b && a->SameEntry(*b));
}

// Writes into `file` what this run changed in `memory` since it was read from the file.
// Counted in rows written; every write happens in the file's own transaction.
int CarryOver(PrefsDatabase& memory, PrefsDatabase& file, PrefsStore& secure, PrefsStore& plain) {
    const RowMap atOpen = ByKey(memory.RowsAtOpen());
    const RowMap now = ByKey(memory.AllRows());
    const RowMap onDisk = ByKey(file.AllRows());
    std::set<RowKey> keys;
    for (const auto& [key, row] : atOpen) keys.insert(key);
    for (const auto& [key, row] : now) keys.insert(key);
    int carried = 0;
    file.Transaction([&] {
        for (const RowKey& key : keys) {
            const PrefsDatabase::Row* before = Find(atOpen, key);
            const PrefsDatabase::Row* mine = Find(now, key);
            if (SameOrBothAbsent(before, mine)) continue;
            const PrefsDatabase::Row* theirs = Find(onDisk, key);
            bool ok = true;
            if (SameOrBothAbsent(before, theirs)) {
                ok = mine ? file.PutRow(*mine) : file.DeleteRow(key.first, key.second);
            } else if (before && mine && theirs && IsInt(*before) && IsInt(*mine) &&
                       IsInt(*theirs) && IntOf(*before) && IntOf(*mine)) {
                PrefsStore& store = key.first == PrefsDatabase::kSecureTable ? secure : plain;
                ok = store.AddInt(key.second, SaturatingAdd(*IntOf(*mine), -*IntOf(*before)))
                         .has_value();
            } else {
                Log::Warn("Preference '{}' was changed by the other copy too; its value is kept",
                          LogText::Printable(key.second));
                continue;
            }
            if (!ok) return false;
            ++carried;
        }
        return true;
    });
    return carried;
}

}  // namespace

bool Prefs::RetryLock() {
    OpenStores* stores = Current().get();
    if (!stores || stores->database->Status() != SaveStatus::OtherCopyRunning ||
        stores->database->InTransaction())
        return false;
    auto lock = std::make_unique<DataFolderLock>(stores->dataDir);
    if (!lock->Held()) return false;
    auto file = std::make_unique<PrefsDatabase>(stores->dataDir / kDatabaseFileName, true);
    std::unique_ptr<PrefsDatabase> memory = std::move(stores->database);
    stores->plain->Rebind(*file);
    stores->secure->Rebind(*file);
    stores->database = std::move(file);
    stores->lock = std::move(lock);
    const int carried = CarryOver(*memory, *stores->database, *stores->secure, *stores->plain);
    memory.reset();
    ++g_generation;
    Log::Info(
        "Preferences: the other copy has let go of {}; saving from now on ({} changes of "
        "this run carried over)",
        stores->dataDir.string(), carried);
    return true;
}

bool Prefs::RetryLockWhenDue() {
    static std::chrono::steady_clock::time_point last{};
    const auto now = std::chrono::steady_clock::now();
    if (CurrentSaveStatus() != SaveStatus::OtherCopyRunning || now - last < std::chrono::seconds(1))
        return false;
    last = now;
    return RetryLock();
}

std::uint64_t Prefs::Generation() {
    return g_generation;
}

namespace {

OpenStores& EnsureOpen() {
    if (!Current()) Prefs::Open(DataPaths::DataDir());
    return *Current();
}

}  // namespace

void Prefs::Open(const fs::path& dataDir, const fs::path& keyFile) {
    Close();
    DataPaths::EnsurePrivateDir(dataDir);
    auto stores = std::make_unique<OpenStores>();
    stores->dataDir = dataDir;
    stores->lock = std::make_unique<DataFolderLock>(dataDir);
    stores->database = std::make_unique<PrefsDatabase>(dataDir / kDatabaseFileName,
                                                       !stores->lock->HeldElsewhere());
    stores->signer =
        std::make_unique<PrefsSigner>(keyFile.empty() ? dataDir / kKeyFileName : keyFile);
    stores->plain = std::make_unique<PrefsStore>(*stores->database, PrefsDatabase::kPlainTable,
                                                 kPlainStoreName, nullptr);
    stores->secure = std::make_unique<PrefsStore>(*stores->database, PrefsDatabase::kSecureTable,
                                                  kSecureStoreName, stores->signer.get());
    if (stores->signer->CreatedKey()) {
        if (const int stale = stores->secure->EntryCount(); stale > 0)
            Log::Error(
                "Preference key file {} was missing; the {} tamper-checked entries made "
                "under the old key read as absent",
                stores->signer->KeyFile().string(), stale);
    }
    Current() = std::move(stores);
}

void Prefs::OpenScratch() {
    ScratchDir scratch("shieldclimb-scratch");
    if (scratch.Path().empty())
        Log::Error("Could not make a scratch folder for preferences: {}", std::strerror(errno));
    // Without a folder the stores fall back to memory, which is just as scratch.
    Open(scratch.Path().empty() ? fs::path("/nonexistent/shieldclimb-scratch") : scratch.Path());
    // Set after Open, because the OpenStores object does not exist before it. From here on its
    // destructor removes the folder.
    if (Current() && !scratch.Path().empty()) Current()->scratchDir = scratch.Release();
}

namespace {

// Files of a data folder a scratch copy leaves out: the lock, and the database, which is
// copied through SQLite so that what its log holds comes along.
bool CopiedThroughSqlite(const fs::path& name) {
    const std::string text = name.string();
    return text.rfind(Prefs::kDatabaseFileName, 0) == 0 || text == DataFolderLock::kFileName;
}

// Regular files only, links neither followed nor copied, nothing larger than a preview needs.
void CopyRegularFiles(const fs::path& from, const fs::path& to) {
    constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    std::error_code ec;
    fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), from, ec);
        if (ec) break;
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_symlink(status)) {
            it.disable_recursion_pending();
            continue;
        }
        if (fs::is_directory(status)) {
            fs::create_directories(to / relative, ec);
            continue;
        }
        if (!fs::is_regular_file(status) || it->file_size(ec) > kMaxFileBytes ||
            (it.depth() == 0 && CopiedThroughSqlite(relative)))
            continue;
        fs::copy_file(it->path(), to / relative, fs::copy_options::overwrite_existing, ec);
        if (ec) Log::Warn("Scratch copy: {} was not copied: {}", it->path().string(), ec.message());
        ec.clear();
    }
}

}  // namespace

fs::path Prefs::OpenScratchCopyOf(const fs::path& dataDir) {
    ScratchDir scratch("shieldclimb-scratch");
    if (scratch.Path().empty()) {
        OpenScratch();
        return {};
    }
    std::error_code ec;
    if (fs::is_directory(dataDir, ec)) {
        CopyRegularFiles(dataDir, scratch.Path());
        PrefsDatabase::CopyFile(dataDir / kDatabaseFileName, scratch.Path() / kDatabaseFileName);
    }
    Open(scratch.Path());
    if (Current()) Current()->scratchDir = scratch.Release();
    return Current() ? Current()->scratchDir : fs::path();
}

bool Prefs::IsScratch() {
    return Current() && !Current()->scratchDir.empty();
}

void Prefs::Close() {
    Current().reset();
}

bool Prefs::Transaction(const std::function<bool()>& body) {
    // Tried before it starts: within it the stores cannot move to the file.
    if (CurrentSaveStatus() == SaveStatus::OtherCopyRunning) RetryLock();
    return EnsureOpen().database->Transaction(body);
}

std::string Prefs::SaveProblem() {
    if (!Current()) return {};
    Current()->database->CollectSyncFailure();
    return Current()->database->SaveProblem();
}

Prefs::SaveStatus Prefs::CurrentSaveStatus() {
    if (!Current()) return SaveStatus::Saved;
    Current()->database->CollectSyncFailure();
    return Current()->database->Status();
}

bool Prefs::WaitUntilSynced() {
    return !Current() || Current()->database->WaitUntilSynced();
}

bool Prefs::SyncPending() {
    return Current() && Current()->database->SyncPending();
}

bool Prefs::IsOpen() {
    return Current() != nullptr;
}

fs::path Prefs::DatabasePath() {
    return EnsureOpen().database->File();
}

// The reference is valid until Close or the next Open destroys the store behind it.
Prefs& Prefs::Plain() {
    return *EnsureOpen().plain;
}

Prefs& Prefs::Secure() {
    return *EnsureOpen().secure;
}

}  // namespace sc
