/*
 * Keeps preferences as rows of one SQLite table, each holding a key, a type code and the value as
 * text, plus a digest when a signer is given. The typed getters and HasKey go through Read, which
 * hands out an entry only if its type code, value and digest pass; any other row counts as absent.
 * Setters turn the value into text and go through Write, which signs the same fields that Read
 * later verifies. The prepared statements are shared by all calls, so each use resets its
 * statement first, and a change of database means preparing them again.
 */
#include "engine/platform/prefs_store.h"

#include <charconv>
#include <system_error>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/saturating.h"
#include "engine/platform/prefs_database.h"
#include "engine/platform/prefs_signer.h"
#include "engine/platform/prefs_statement.h"

namespace sc {

namespace {

const char* TypeName(PrefsStore::ValueType type) {
    switch (type) {
        case PrefsStore::ValueType::Int:
            return "int";
        case PrefsStore::ValueType::Float:
            return "float";
        case PrefsStore::ValueType::String:
            return "string";
    }
    return "?";
}

// The whole text must be one number: "12" parses as an int, while "12x" stops before the end and
// "3000000000" overflows a 32-bit int, so both give nothing. std::from_chars ignores the locale,
// so a decimal comma setting cannot change how stored floats read.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

PrefsStore::PrefsStore(PrefsDatabase& database, std::string table, std::string storeName,
                       const PrefsSigner* signer)
    : database_(&database),
      table_(std::move(table)),
      storeName_(std::move(storeName)),
      signer_(signer) {
    PrepareStatements();
}

void PrefsStore::Rebind(PrefsDatabase& database) {
    database_ = &database;
    PrepareStatements();
}

// Assigning each pointer destroys the statement made for the previous database, so no pointer or
// result from an old statement may be kept across a Rebind.
void PrefsStore::PrepareStatements() {
    // The table name is one of the database's own constants, never outside input.
    sqlite3* db = database_->Handle();
    // Digest column and fourth parameter appear only with a signer, so Read may ask for column 2
    // and Write may bind ?4 only in that case.
    const std::string digestColumn = signer_ ? ", digest" : "";
    select_ = std::make_unique<PrefsStatement>(
        db, fmt::format("SELECT type, value{} FROM {} WHERE key = ?1", digestColumn, table_));
    upsert_ = std::make_unique<PrefsStatement>(
        db, fmt::format("INSERT OR REPLACE INTO {} (key, type, value{}) VALUES (?1, ?2, ?3{})",
                        table_, digestColumn, signer_ ? ", ?4" : ""));
    remove_ =
        std::make_unique<PrefsStatement>(db, fmt::format("DELETE FROM {} WHERE key = ?1", table_));
    removeAll_ = std::make_unique<PrefsStatement>(db, fmt::format("DELETE FROM {}", table_));
    count_ = std::make_unique<PrefsStatement>(db, fmt::format("SELECT COUNT(*) FROM {}", table_));
    if (!select_->Valid() || !upsert_->Valid())
        Log::Error("Preference store '{}' is unusable: {}", storeName_,
                   select_->Valid() ? upsert_->Error() : select_->Error());
}

// Runs before a write touches a statement or database_, because a Rebind during the retry would
// replace both.
void PrefsStore::BeforeWrite() {
    if (Prefs::CurrentSaveStatus() == Prefs::SaveStatus::OtherCopyRunning) Prefs::RetryLock();
}

// Defined here, where PrefsStatement is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
PrefsStore::~PrefsStore() = default;

// The set holds keys, not problems: after one report, a different problem with the same key stays
// silent too, until a successful Write removes the key.
void PrefsStore::ReportOnce(std::string_view key, std::string_view problem) {
    if (!reported_.emplace(key).second) return;
    Log::Warn("Preference '{}' ({} store) {}; reading it as absent", LogText::Printable(key),
              storeName_, problem);
}

std::optional<PrefsStore::Entry> PrefsStore::Read(std::string_view key) {
    select_->Reset();
    select_->BindText(1, key);
    const PrefsStatement::Step step = select_->Next();
    if (step == PrefsStatement::Step::Done) return std::nullopt;
    if (step == PrefsStatement::Step::Error) {
        ReportOnce(key, fmt::format("could not be read ({})", select_->Error()));
        return std::nullopt;
    }
    // A type that is not an integer becomes 0, which the range check below rejects before the code
    // is cast to ValueType.
    const std::int64_t typeCode = select_->IsInteger(0) ? select_->Int(0) : 0;
    std::optional<std::string> value = select_->Text(1);
    std::optional<Entry> entry;
    if (typeCode < 1 || typeCode > 3 || !value) {
        ReportOnce(key, "has an unreadable value");
    } else if (signer_ && !signer_->Verify(storeName_, key, static_cast<int>(typeCode), *value,
                                           select_->Blob(2))) {
        ReportOnce(key, "failed its tamper check");
    } else {
        entry = Entry{static_cast<ValueType>(typeCode), std::move(*value)};
    }
    // Ends the query, since an unfinished SELECT would keep SQLite's read lock; the value is
    // already held in its own string.
    select_->Reset();
    return entry;
}

// Types are never converted: an entry saved with SetInt and asked for with GetFloat is reported
// and gives the caller's default.
std::optional<std::string> PrefsStore::ReadAs(std::string_view key, ValueType type) {
    std::optional<Entry> entry = Read(key);
    if (!entry) return std::nullopt;
    if (entry->type != type) {
        ReportOnce(key, fmt::format("holds a {}, not a {}", TypeName(entry->type), TypeName(type)));
        return std::nullopt;
    }
    return std::move(entry->value);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    const auto text = ReadAs(key, ValueType::Int);
    if (!text) return defaultValue;
    if (const auto value = ParseNumber<int>(*text)) return *value;
    ReportOnce(key, "has an unreadable value");
    return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    const auto text = ReadAs(key, ValueType::Float);
    if (!text) return defaultValue;
    if (const auto value = ParseNumber<float>(*text)) return *value;
    ReportOnce(key, "has an unreadable value");
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = ReadAs(key, ValueType::String);
    return text ? std::move(*text) : std::string(defaultValue);
}

// Replaces the whole row, so a key may change its type. The digest covers store name, key, type
// code and value, exactly as Read passes them to Verify; changing one side alone would make every
// signed entry read as absent.
bool PrefsStore::Write(std::string_view key, ValueType type, std::string_view value) {
    BeforeWrite();
    upsert_->Reset();
    upsert_->BindText(1, key);
    upsert_->BindInt(2, static_cast<int>(type));
    upsert_->BindText(3, value);
    if (signer_)
        upsert_->BindBlob(4, signer_->Digest(storeName_, key, static_cast<int>(type), value));
    const bool ok = upsert_->Run();
    upsert_->Reset();
    if (!ok) {
        Log::Error("Could not save preference '{}' ({} store): {}", LogText::Printable(key),
                   storeName_, upsert_->Error());
        database_->ReportWriteFailure(upsert_->Error());
        return false;
    }
    // A fresh, trusted value: a later problem with it deserves a new report.
    reported_.erase(std::string(key));
    return true;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Write(key, ValueType::Int, fmt::format("{}", value));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    // The shortest text that reads back as the same float.
    return Write(key, ValueType::Float, fmt::format("{}", value));
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, ValueType::String, value);
}

// Reads and writes inside one transaction, so that no other writer's change is lost between the
// two. With no stored entry, a default of 10 and a delta of 5 store 15; an entry that cannot be
// read as an int also starts from the default and is overwritten. The new value is returned only
// once the transaction reports success.
std::optional<int> PrefsStore::AddInt(std::string_view key, int delta, int defaultValue) {
    BeforeWrite();
    std::optional<int> stored;
    const bool committed = database_->Transaction([&] {
        const int value = SaturatingAdd(GetInt(key, defaultValue), delta);
        if (!SetInt(key, value)) return false;
        stored = value;
        return true;
    });
    if (committed) return stored;
    Log::Error("Could not save preference '{}' ({} store); it keeps its stored value",
               LogText::Printable(key), storeName_);
    return std::nullopt;
}

// True for an entry of any type, but false for a row that Read rejects, although EntryCount still
// counts that row.
bool PrefsStore::HasKey(std::string_view key) {
    return Read(key).has_value();
}

// Deleting a key that has no row also succeeds, as the statement runs without error.
bool PrefsStore::DeleteKey(std::string_view key) {
    BeforeWrite();
    remove_->Reset();
    remove_->BindText(1, key);
    const bool ok = remove_->Run();
    remove_->Reset();
    if (!ok)
        Log::Error("Could not delete preference '{}' ({} store): {}", LogText::Printable(key),
                   storeName_, remove_->Error());
    return ok;
}

bool PrefsStore::DeleteAll() {
    BeforeWrite();
    removeAll_->Reset();
    const bool ok = removeAll_->Run();
    removeAll_->Reset();
    if (!ok)
        Log::Error("Could not delete the {} store's preferences: {}", storeName_,
                   removeAll_->Error());
    return ok;
}

// Gives 0 when the query fails as well as when the table is empty, so 0 alone does not prove that
// there are no rows.
int PrefsStore::EntryCount() {
    count_->Reset();
    int n = 0;
    if (count_->Next() == PrefsStatement::Step::Row) n = static_cast<int>(count_->Int(0));
    count_->Reset();
    return n;
}

}  // namespace sc
