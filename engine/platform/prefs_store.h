#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/platform/prefs.h"

namespace sc {

class PrefsDatabase;
class PrefsSigner;
class PrefsStatement;

// One preference table of the database. With a signer every entry carries a digest, and an
// entry whose digest does not match reads as absent.
class PrefsStore final : public Prefs {
  public:
    enum class ValueType { Int = 1, Float = 2, String = 3 };

    // `signer` may be null (the plain store); both must outlive the store.
    PrefsStore(PrefsDatabase& database, std::string table, std::string storeName,
               const PrefsSigner* signer);
    ~PrefsStore() override;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::optional<int> AddInt(std::string_view key, int delta, int defaultValue = 0) override;
    bool HasKey(std::string_view key) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    // Rows in the table, trusted or not.
    int EntryCount();
    // Moves the store to another database of the same layout (the file once the folder's
    // lock is had); what was reported stays reported.
    void Rebind(PrefsDatabase& database);

  private:
    struct Entry {
        ValueType type;
        std::string value;
    };

    // The entry when it exists and can be trusted; an untrusted one is reported once.
    std::optional<Entry> Read(std::string_view key);
    std::optional<std::string> ReadAs(std::string_view key, ValueType type);
    bool Write(std::string_view key, ValueType type, std::string_view value);
    void ReportOnce(std::string_view key, std::string_view problem);
    void PrepareStatements();
    // A copy that could not save because another held the folder tries the lock again first.
    static void BeforeWrite();

    PrefsDatabase* database_;
    std::string table_;
    std::string storeName_;
    const PrefsSigner* signer_;
    std::unique_ptr<PrefsStatement> select_;
    std::unique_ptr<PrefsStatement> upsert_;
    std::unique_ptr<PrefsStatement> remove_;
    std::unique_ptr<PrefsStatement> removeAll_;
    std::unique_ptr<PrefsStatement> count_;
    std::unordered_set<std::string> reported_;
};

}  // namespace sc
