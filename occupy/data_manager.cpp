/*
 * Fills the occupy and castle lists once per run, trying an online pull first when that is
 * switched on, then the cached folder, then the shipped one. Start either reads a local copy at
 * once or creates a fetcher, which Update polls and OnFetched consumes. A pulled set that passes
 * the checks is stored in the cache and then read back through PullData, so it takes the same
 * route as a local copy. Attach alone replaces the lists and sets the pulled flag, which other
 * code can wait on.
 */
#include "occupy/data_manager.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/prefs.h"
#include "occupy/occupy_sheet_fetcher.h"
#include "occupy/occupy_table_reader.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFailedPull = "Failed to Pull data. Use Cached data";

// The extension is added last, so the sheet name "A.tmp" gives "A.tmp.csv", in the same folder as
// "A.csv" that it later replaces.
fs::path SheetPath(const fs::path& dir, const std::string& sheet) {
    return dir / (sheet + ".csv");
}

}  // namespace

// Defined here and not in the header, because the unique_ptr member needs the complete
// OccupySheetFetcher type to destroy it.
DataManager::DataManager() = default;
DataManager::~DataManager() = default;

fs::path DataManager::ShippedDir() const {
    return DataPaths::AssetsDir() / kTablesFolder;
}
fs::path DataManager::CachedDir() const {
    return DataPaths::DataDir() / kTablesFolder;
}

void DataManager::Start() {
    if (!m_bDebugOnlineSheet) {
        PullData();
        return;
    }
    const std::string url =
        m_strOnlineSheetUrl.empty() ? Prefs::Plain().GetString(kOnlineUrlKey) : m_strOnlineSheetUrl;
    if (url.empty()) {
        Log::Warn(
            "Occupy data: the online pull is on but no address is set (plain preference "
            "\"{}\")",
            kOnlineUrlKey);
        Log::Info(kFailedPull);
        PullData();
        return;
    }
    // Nothing is attached yet: IsPulled stays false and the lists stay empty until Update sees the
    // fetch finished.
    m_fetcher = std::make_unique<OccupySheetFetcher>(url);
}

void DataManager::Update() {
    // OnFetched drops the fetcher, so this fires once per pull.
    if (m_fetcher && m_fetcher->Done()) OnFetched();
}

void DataManager::OnFetched() {
    OccupySheetFetcher::Result fetched = m_fetcher->Take();
    m_fetcher.reset();
    if (!fetched.ok) {
        Log::Warn("Occupy data: online pull failed: {}", fetched.error);
        Log::Info(kFailedPull);
        PullData();
        return;
    }
    std::vector<std::string> errors;
    // This read only checks the sheets. Its tables are discarded, because on success PullData
    // parses the stored files again.
    if (!OccupyTableReader::Read(fetched.texts, fetched.sources, errors)) {
        for (const std::string& error : errors) Log::Warn("Occupy data: {}", error);
        Log::Warn("Occupy data: the pulled sheets are rejected; the cached copy stays");
        Log::Info(kFailedPull);
        PullData();
        return;
    }
    if (!StoreCachedCopy(fetched.texts)) {
        // The pulled set is valid; it is used for this run even though it could not be kept.
        std::vector<std::string> again;
        if (auto tables = OccupyTableReader::Read(fetched.texts, fetched.sources, again)) {
            Log::Info("Trying To Pull Data");
            Attach(std::move(*tables));
            return;
        }
    }
    // Normally reached after a successful store, so the cached folder now holds the sheets just
    // pulled.
    PullData();
}

bool DataManager::StoreCachedCopy(const std::vector<std::string>& texts) {
    const fs::path dir = CachedDir();
    if (!DataPaths::EnsurePrivateDir(dir)) return false;
    // texts must be in the order of SheetNames, since texts[i] is written under the name
    // sheets[i].
    const std::vector<std::string> sheets = OccupyTables::SheetNames();
    // Every sheet is written beside its final name first, so a crash midway leaves the old
    // set whole or the new one whole per sheet, and the reader rejects a mixed set that does
    // not fit together.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const fs::path tmp = SheetPath(dir, sheets[i] + ".tmp");
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << texts[i];
        // Closing flushes the buffer, so the check below also catches a write that fails only at
        // that point, such as on a full disk.
        out.close();
        if (!out) {
            Log::Warn("Occupy data: cannot write the cached copy {}", tmp.string());
            return false;
        }
    }
    for (const std::string& sheet : sheets) {
        std::error_code ec;
        fs::rename(SheetPath(dir, sheet + ".tmp"), SheetPath(dir, sheet), ec);
        if (ec) {
            Log::Warn("Occupy data: cannot keep the cached copy of \"{}\": {}", sheet,
                      ec.message());
            return false;
        }
    }
    return true;
}

std::optional<OccupyTables> DataManager::ReadCopy(const fs::path& dir, bool quietWhenAbsent) {
    std::vector<std::string> texts;
    std::vector<std::string> sources;
    for (const std::string& sheet : OccupyTables::SheetNames()) {
        const fs::path path = SheetPath(dir, sheet);
        FileReader::Result read = FileReader::ReadRegularFile(path, FileReader::kMaxTableBytes);
        if (!read.bytes) {
            // An absent cached folder is normal before the first stored pull and stays silent. A
            // folder that exists but lacks a readable sheet is logged.
            if (!quietWhenAbsent || fs::exists(dir))
                Log::Warn("Occupy data: cannot read {}: it {}", path.string(), read.error);
            return std::nullopt;
        }
        texts.push_back(std::move(*read.bytes));
        sources.push_back(path.string());
    }
    std::vector<std::string> errors;
    std::optional<OccupyTables> tables = OccupyTableReader::Read(texts, sources, errors);
    for (const std::string& error : errors) Log::Warn("Occupy data: {}", error);
    return tables;
}

void DataManager::PullData() {
    if (m_bPulled) {
        Log::Warn("Occupy data: already read for this run; the lists stay as they are");
        return;
    }
    Log::Info("Trying To Pull Data");
    std::optional<OccupyTables> tables = ReadCopy(CachedDir(), true);
    if (!tables) {
        if (fs::exists(CachedDir()))
            Log::Warn("Occupy data: the cached copy is not usable; reading the shipped one");
        tables = ReadCopy(ShippedDir(), false);
    }
    // The pulled flag stays false here, so routines waiting on IsPulled keep waiting, and a later
    // PullData call may try again.
    if (!tables) {
        Log::Error(
            "Occupy data: no usable copy of the occupy tables in {}; the occupy state "
            "waits without them",
            ShippedDir().string());
        return;
    }
    Attach(std::move(*tables));
}

void DataManager::Attach(OccupyTables tables) {
    // New list objects are made instead of changing the old ones, so a holder of an earlier
    // pointer keeps a consistent list.
    m_listOccupyData = std::make_shared<const OccupyDOBList>(std::move(tables.occupy));
    m_listCastleData = std::make_shared<const CastleDOBLists>(std::move(tables.castles));
    Log::Info("Pull data is successful");
    m_bPulled = true;
}

}  // namespace sc
