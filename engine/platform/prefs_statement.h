#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sc {

// One prepared SQLite statement. Values always travel as bound parameters.
class PrefsStatement {
  public:
    enum class Step { Row, Done, Error };

    PrefsStatement(sqlite3* db, std::string_view sql);
    ~PrefsStatement();
    PrefsStatement(const PrefsStatement&) = delete;
    PrefsStatement& operator=(const PrefsStatement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    // The error of preparing or of the last step.
    const std::string& Error() const { return error_; }

    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindBlob(int index, std::string_view bytes);
    Step Next();
    // Steps to the end; false (with Error()) when the statement failed.
    bool Run();
    void Reset();

    bool IsNull(int column) const;
    bool IsInteger(int column) const;
    std::int64_t Int(int column) const;
    std::optional<std::string> Text(int column) const;
    std::string Blob(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string error_;
};

}  // namespace sc
