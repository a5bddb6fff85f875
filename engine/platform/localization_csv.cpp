#include "engine/platform/localization_csv.h"

#include <string>

namespace sc {

namespace {

// An empty line gives one empty cell. A line holding just a comma gives two, so it is kept.
bool IsBlank(const LocalizationCsv::Row& row) {
    return row.cells.size() == 1 && row.cells.front().empty();
}

// Where the run of plain characters from `i` ends: at a line end, and at a quote inside a
// quoted cell or a comma or carriage return outside one; the text's size when none follows.
std::size_t RunEnd(std::string_view text, std::size_t i, bool quoted) {
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (quoted ? c == '"' : (c == ',' || c == '\r'))) break;
    }
    return i;
}

}  // namespace

LocalizationCsv::Result LocalizationCsv::Parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Result result;
    Row row{1, {}};
    std::string cell;
    int line = 1;
    std::size_t i = 0;
    bool cellStarted = false;  // something (even an empty quoted cell) was read for this cell

    auto endCell = [&] {
        row.cells.push_back(std::move(cell));
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        if (!IsBlank(row)) result.rows.push_back(std::move(row));
        row = Row{line, {}};
    };

    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !cellStarted && cell.empty()) {
            const int openedAt = line;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    result.error = "a quoted cell is not closed";
                    result.errorLine = openedAt;
                    return result;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') {
                    ++line;
                    cell.push_back(text[i++]);
                    continue;
                }
                // The run up to the next quote or line end, at once.
                const std::size_t stop = RunEnd(text, i, true);
                cell.append(text.substr(i, stop - i));
                i = stop;
            }
            cellStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                result.error = "text follows a closing quote";
                result.errorLine = line;
                return result;
            }
            continue;
        }
        if (c == ',') {
            endCell();
            ++i;
            if (row.cells.size() >= kMaxCells) {
                result.error = "a record has more than " + std::to_string(kMaxCells) + " cells";
                result.errorLine = row.line;
                return result;
            }
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;
            ++line;
            endRow();
        } else if (c == '\n') {
            ++i;
            ++line;
            endRow();
        } else {
            // The run up to the next comma or line end, at once. A stray quote inside an
            // unquoted cell is kept as written, as spreadsheets do.
            const std::size_t stop = RunEnd(text, i + 1, false);
            cell.append(text.substr(i, stop - i));
            cellStarted = true;
            i = stop;
        }
    }
    if (cellStarted || !cell.empty() || !row.cells.empty()) endRow();
    return result;
}

}  // namespace sc
