#include "engine/platform/localization.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/localization_csv.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyColumn = "Key";

// Each entry in `texts` has exactly languages.size() strings, in the same order, so an index from
// LanguageIndex is valid for both. An empty string means there is no translation.
struct Table {
    std::string source;
    std::vector<std::string> languages;
    std::unordered_map<std::string, std::vector<std::string>> texts;  // key -> one per language
};

struct State {
    Table table;
    bool loaded = false;  // a load was attempted (successful or not)
    std::string current = Localization::kDefaultLanguage;
    std::set<std::pair<std::string, std::string>> reportedFallbacks;
    std::set<std::string> reportedMissing;
    Event<const std::string&> languageChanged;
};

State& S() {
    static State state;
    return state;
}

// Tests for an attempt, not for success, so a missing default file is tried and logged once
// instead of at each lookup.
void EnsureLoaded() {
    if (!S().loaded) Localization::Load(Localization::DefaultTablePath());
}

int LanguageIndex(const Table& table, std::string_view name) {
    const auto it = std::find(table.languages.begin(), table.languages.end(), name);
    return it == table.languages.end() ? -1 : static_cast<int>(it - table.languages.begin());
}

std::optional<Table> BuildTable(std::string_view csv, std::string_view source) {
    const LocalizationCsv::Result parsed = LocalizationCsv::Parse(csv);
    if (!parsed.Ok()) {
        Log::Error("Localization table {} line {}: {}", source, parsed.errorLine, parsed.error);
        return std::nullopt;
    }
    // The checks run in this order because front() needs an element. The key column must come
    // first, as the languages are taken from the cells after it.
    if (parsed.rows.empty() || parsed.rows.front().cells.empty() ||
        parsed.rows.front().cells.front() != kKeyColumn) {
        Log::Error("Localization table {} does not start with a \"{}\" header", source, kKeyColumn);
        return std::nullopt;
    }
    Table table;
    table.source = std::string(source);
    const auto& header = parsed.rows.front().cells;
    table.languages.assign(header.begin() + 1, header.end());
    if (LanguageIndex(table, Localization::kDefaultLanguage) < 0)
        Log::Warn("Localization table {} has no {} column to fall back to", source,
                  Localization::kDefaultLanguage);
    for (std::size_t r = 1; r < parsed.rows.size(); ++r) {
        const auto& row = parsed.rows[r];
        if (row.cells.front().empty()) {
            Log::Warn("Localization table {} line {}: row without a key skipped", source, row.line);
            continue;
        }
        if (row.cells.size() != header.size())
            Log::Warn("Localization table {} line {}: {} cells where the header has {}", source,
                      row.line, row.cells.size(), header.size());
        // Starts with one empty text per language, so a short row is padded and surplus cells are
        // dropped. With the header Key,English,French the row "hello,Hi" gives {"Hi", ""}, and
        // French later falls back to English.
        std::vector<std::string> texts(table.languages.size());
        for (std::size_t c = 1; c < row.cells.size() && c <= texts.size(); ++c)
            texts[c - 1] = row.cells[c];
        // emplace leaves an existing entry alone, which is what keeps the first of two equal keys.
        if (!table.texts.emplace(row.cells.front(), std::move(texts)).second)
            Log::Warn("Localization table {} line {}: key '{}' appears again; keeping the first",
                      source, row.line, row.cells.front());
    }
    return table;
}

}  // namespace

fs::path Localization::DefaultTablePath() {
    return DataPaths::AssetsDir() / "localization" / "localization.csv";
}

bool Localization::Load(const fs::path& file) {
    S().loaded = true;
    FileReader::Result read = FileReader::ReadRegularFile(file, FileReader::kMaxLocalizationBytes);
    if (!read.bytes) {
        Log::Error("Localization table {} could not be opened ({}); texts show their keys",
                   file.string(), read.error);
        return false;
    }
    return LoadFromText(*read.bytes, file.string());
}

bool Localization::LoadFromText(std::string_view csv, std::string_view source) {
    State& s = S();
    s.loaded = true;
    std::optional<Table> table = BuildTable(csv, source);
    // Nothing but `loaded` has changed yet, so a table that fails to parse leaves the old texts,
    // the language and the log history in place.
    if (!table) return false;
    s.table = std::move(*table);
    // What was reported concerned the old table; gaps in the new one are logged afresh.
    s.reportedFallbacks.clear();
    s.reportedMissing.clear();
    if (LanguageIndex(s.table, s.current) < 0 && !s.table.languages.empty()) {
        Log::Warn("Localization table {} has no {} column; switching to {}", source, s.current,
                  s.table.languages.front());
        s.current = s.table.languages.front();
        // Invoked after both the table and the language are in place, so a subscriber that
        // translates at once gets the new texts.
        s.languageChanged.Invoke(s.current);
    }
    return true;
}

// Replaces every occurrence of each mark: "{0} of {1}" with {"3", "5"} becomes "3 of 5". A mark
// without a value stays as written, and a missing key is filled like any other text, since
// Translate returns the key itself.
std::string Localization::Fill(std::string_view key, const std::vector<std::string>& values) {
    std::string text = Translate(key);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted value. Otherwise a value that contains its own
        // mark, such as "{0}", would be replaced without end.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

namespace {

// The text to show for the key, or null for the key itself.
const std::string* LookUp(std::string_view key) {
    EnsureLoaded();
    State& s = S();
    // The key copied into kept room: a caption set again in play finds its text without
    // allocating.
    thread_local std::string lookupKey;
    lookupKey.assign(key);
    const auto it = s.table.texts.find(lookupKey);
    if (it == s.table.texts.end()) {
        if (s.reportedMissing.emplace(key).second)
            Log::Warn("Localization key '{}' is not in the table {}", key, s.table.source);
        return nullptr;
    }
    const std::vector<std::string>& texts = it->second;
    const int current = LanguageIndex(s.table, s.current);
    if (current >= 0 && !texts[static_cast<std::size_t>(current)].empty())
        return &texts[static_cast<std::size_t>(current)];
    const int english = LanguageIndex(s.table, Localization::kDefaultLanguage);
    const bool hasEnglish = english >= 0 && !texts[static_cast<std::size_t>(english)].empty();
    if (s.reportedFallbacks.emplace(std::string(key), s.current).second)
        Log::Warn("Localization key '{}' has no {} text; showing {}", key, s.current,
                  hasEnglish ? "the English one" : "the key");
    return hasEnglish ? &texts[static_cast<std::size_t>(english)] : nullptr;
}

}  // namespace

std::string Localization::Translate(std::string_view key) {
    std::string text;
    TranslateInto(key, text);
    return text;
}

void Localization::TranslateInto(std::string_view key, std::string& out) {
    const std::string* text = LookUp(key);
    if (text)
        out.assign(*text);
    else
        out.assign(key);
}

bool Localization::HasKey(std::string_view key) {
    EnsureLoaded();
    return S().table.texts.count(std::string(key)) > 0;
}

std::vector<std::string> Localization::Languages() {
    EnsureLoaded();
    return S().table.languages;
}

bool Localization::IsLanguage(std::string_view name) {
    EnsureLoaded();
    return LanguageIndex(S().table, name) >= 0;
}

// Does not load the table: before any load or change this is the default language. The reference
// is to the live value and shows later changes.
const std::string& Localization::CurrentLanguage() {
    return S().current;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    EnsureLoaded();
    State& s = S();
    if (LanguageIndex(s.table, name) < 0) {
        Log::Warn("Language '{}' is not in the localization table; keeping {}", name, s.current);
        return false;
    }
    // Choosing the language already in use succeeds without invoking the event.
    if (s.current == name) return true;
    s.current = std::string(name);
    s.languageChanged.Invoke(s.current);
    return true;
}

Event<const std::string&>& Localization::LanguageChanged() {
    return S().languageChanged;
}

std::string Localization::DeviceLanguage() {
    return DeviceLocale::LanguageName(DeviceLocale::Current());
}

}  // namespace sc
