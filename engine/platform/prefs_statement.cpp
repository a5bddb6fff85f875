/*
 * Wraps one SQLite statement that is prepared once and then used in rounds: Reset, bind the
 * parameters, step with Next or Run, and read columns while a row is current. A failed prepare
 * leaves the statement null with its message in error_; Next then answers Error and Reset does
 * nothing.
 */
#include "engine/platform/prefs_statement.h"

#include <sqlite3.h>

namespace sc {

PrefsStatement::PrefsStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (!db_) {
        error_ = "no database";
        return;
    }
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

PrefsStatement::~PrefsStatement() {
    sqlite3_finalize(stmt_);
}

void PrefsStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not live until the
    // step. Parameters count from 1, result columns from 0.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void PrefsStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void PrefsStatement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

PrefsStatement::Step PrefsStatement::Next() {
    if (!stmt_) return Step::Error;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    error_ = sqlite3_errmsg(db_);
    return Step::Error;
}

bool PrefsStatement::Run() {
    Step s;
    while ((s = Next()) == Step::Row) {
    }
    return s == Step::Done;
}

void PrefsStatement::Reset() {
    if (!stmt_) return;
    // A reset alone keeps the old bindings, which would carry over into the next round, so they
    // are cleared separately.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool PrefsStatement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool PrefsStatement::IsInteger(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

std::int64_t PrefsStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::optional<std::string> PrefsStatement::Text(int column) const {
    if (IsNull(column)) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return std::nullopt;
    // The explicit length keeps zero bytes inside the text. It is asked for after the text, so it
    // measures the converted form.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string PrefsStatement::Blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty.
    if (!data) return {};
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace sc
