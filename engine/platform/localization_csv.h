#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sc {

// An RFC 4180 reader for the localization table: comma-separated cells, records ending in
// CRLF or LF, quoted cells that may hold commas, doubled quotes and line breaks. A UTF-8
// byte-order mark at the start is skipped. Blank lines are dropped.
class LocalizationCsv {
  public:
    struct Row {
        int line = 0;  // where the record starts, 1-based
        std::vector<std::string> cells;
    };
    struct Result {
        std::vector<Row> rows;
        std::string error;  // empty when the whole text was read
        int errorLine = 0;
        bool Ok() const { return error.empty(); }
    };

    // A table of every language there is has far fewer; a record with more cells than this
    // is refused at once rather than held (each row of such a table would hold them all).
    static constexpr std::size_t kMaxCells = 256;

    static Result Parse(std::string_view text);
};

}  // namespace sc
