#include "engine/platform/prefs.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs_database.h"
#include "engine/platform/prefs_signer.h"
#include "engine/platform/prefs_store.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlainStoreName = "plain";
constexpr const char* kSecureStoreName = "secure";

struct OpenStores {
    std::unique_ptr<PrefsDatabase> database;
    std::unique_ptr<PrefsSigner> signer;
    std::unique_ptr<PrefsStore> plain;
    std::unique_ptr<PrefsStore> secure;
};

std::unique_ptr<OpenStores>& Current() {
    static std::unique_ptr<OpenStores> stores;
    return stores;
}

OpenStores& EnsureOpen() {
    if (!Current()) Prefs::Open(DataPaths::DataDir());
    return *Current();
}

}  // namespace

void Prefs::Open(const fs::path& dataDir, const fs::path& keyFile) {
    Close();
    DataPaths::EnsurePrivateDir(dataDir);
    auto stores = std::make_unique<OpenStores>();
    stores->database = std::make_unique<PrefsDatabase>(dataDir / kDatabaseFileName);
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

void Prefs::Close() {
    Current().reset();
}

bool Prefs::IsOpen() {
    return Current() != nullptr;
}

fs::path Prefs::DatabasePath() {
    return EnsureOpen().database->File();
}

Prefs& Prefs::Plain() {
    return *EnsureOpen().plain;
}

Prefs& Prefs::Secure() {
    return *EnsureOpen().secure;
}

}  // namespace sc
