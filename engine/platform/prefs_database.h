#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace sc {

// The SQLite file that holds both preference stores. A file that is not a database or is
// corrupt is moved aside (<name>.broken-<UTC time>) and a fresh one is made; when no file
// can be used at all, the stores live in memory for this run so the game keeps going.
class PrefsDatabase {
  public:
    explicit PrefsDatabase(const std::filesystem::path& file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }
    // False when the stores fell back to memory: nothing written now outlives the run.
    bool IsPersistent() const { return persistent_; }
    // Where a broken file was moved to while opening; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAside_; }

    static constexpr const char* kPlainTable = "plain_prefs";
    static constexpr const char* kSecureTable = "secure_prefs";

  private:
    enum class OpenResult { Ok, Broken, Unavailable };

    OpenResult TryOpen(const std::string& target);
    OpenResult Prepare();
    OpenResult Fail(const char* step);
    void CloseHandle();
    void MoveAside();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
};

}  // namespace sc
