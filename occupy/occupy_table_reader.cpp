/*
 * Turns the five occupy sheets from CSV text into typed rows, or rejects them with a list of
 * problems. Read takes the texts by position, passes each through ReadSheet with the column table
 * of its row type, and ends with CheckTogether, which compares the sheets with one another.
 * Problems are appended to the caller's list, and a sheet passes when that list did not grow while
 * it was read, so entries already there do no harm.
 */
#include "occupy/occupy_table_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "engine/platform/localization_csv.h"

namespace sc {

namespace {

// Ties a header name to the int field it fills and to the inclusive range of its values. A further
// int column needs just one more entry in a table below.
template <typename Row>
struct Column {
    const char* name;
    std::int32_t Row::*member;
    std::int32_t min;
    std::int32_t max;
};

constexpr std::int32_t kBillion = 1'000'000'000;
// Tax values and land levels are bounded so that an hour's tax can never overflow an int.
constexpr std::int32_t kMaxTaxValue = 10'000'000;
constexpr std::int32_t kMaxLandLevel = 100;

const std::vector<Column<OccupyDOB>>& OccupyColumns() {
    static const std::vector<Column<OccupyDOB>> columns{
        {"Level", &OccupyDOB::Level, 0, kBillion},
        {"Max_iPopulationExp", &OccupyDOB::Max_iPopulationExp, 1, kBillion},
        {"Max_iCastleLandLevel", &OccupyDOB::Max_iCastleLandLevel, 1, kMaxLandLevel},
        {"Tax_iDefault", &OccupyDOB::Tax_iDefault, 0, kMaxTaxValue},
        {"Tax_iPerCastleLevel", &OccupyDOB::Tax_iPerCastleLevel, 0, kMaxTaxValue},
        {"Tax_iPerCastleLandLevel", &OccupyDOB::Tax_iPerCastleLandLevel, 0, kMaxTaxValue},
    };
    return columns;
}

// A price of 0 passes here, because rows beyond the castle levels need none; CheckTogether demands
// at least 1 where the row is a castle level.
const std::vector<Column<CastleDOB>>& CastleColumns() {
    static const std::vector<Column<CastleDOB>> columns{
        {"Level", &CastleDOB::Level, 0, kBillion},
        {"Price_iCastle", &CastleDOB::Price_iCastle, 0, kBillion},
        {"PopReward_iCastle", &CastleDOB::PopReward_iCastle, 0, kBillion},
        {"PopReward_iCastleLand", &CastleDOB::PopReward_iCastleLand, 0, kBillion},
    };
    return columns;
}

// Strips blanks and tabs at both ends, and carriage returns at the back, where a CRLF line may
// leave one. The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A fault in size, syntax or header ends the read at once, since the rows make no sense without
// them. Bad rows and cells are collected instead, so one pass reports them all. A sheet with only
// a header gives an empty list, which CheckTogether then finds too short.
template <typename Row>
std::optional<std::vector<Row>> ReadSheet(std::string_view csv, const std::string& source,
                                          const std::vector<Column<Row>>& columns,
                                          std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    if (csv.size() > OccupyTableReader::kMaxSheetBytes) {
        errors.push_back(fmt::format("{}: {} bytes, more than the {} a sheet may have", source,
                                     csv.size(), OccupyTableReader::kMaxSheetBytes));
        return std::nullopt;
    }
    const LocalizationCsv::Result parsed = LocalizationCsv::Parse(csv);
    if (!parsed.Ok()) {
        errors.push_back(fmt::format("{}:{}: {}", source, parsed.errorLine, parsed.error));
        return std::nullopt;
    }
    if (parsed.rows.empty()) {
        errors.push_back(fmt::format("{}: empty sheet, no header line", source));
        return std::nullopt;
    }
    const LocalizationCsv::Row& header = parsed.rows.front();
    // Maps each wanted column to its cell in the header, -1 while not found. Columns may stand in
    // any order, and headers not in the table are ignored.
    std::vector<int> cellOfColumn(columns.size(), -1);
    for (std::size_t cell = 0; cell < header.cells.size(); ++cell) {
        const std::string_view name = Trim(header.cells[cell]);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (name != columns[c].name) continue;
            if (cellOfColumn[c] >= 0)
                errors.push_back(
                    fmt::format("{}:{}: column \"{}\" appears twice", source, header.line, name));
            cellOfColumn[c] = static_cast<int>(cell);
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (cellOfColumn[c] < 0)
            errors.push_back(fmt::format("{}:{}: column \"{}\" is missing", source, header.line,
                                         columns[c].name));
    // Must come before the rows are read: a column left at -1 would turn into a huge index below.
    if (errors.size() != errorsBefore) return std::nullopt;
    if (parsed.rows.size() - 1 > OccupyTableReader::kMaxRows) {
        errors.push_back(fmt::format("{}: {} rows, more than the {} a sheet may have", source,
                                     parsed.rows.size() - 1, OccupyTableReader::kMaxRows));
        return std::nullopt;
    }

    std::vector<Row> rows;
    for (std::size_t r = 1; r < parsed.rows.size(); ++r) {
        const LocalizationCsv::Row& line = parsed.rows[r];
        // With equal cell counts, every index in cellOfColumn is valid for this line as well.
        if (line.cells.size() != header.cells.size()) {
            errors.push_back(fmt::format("{}:{}: {} cells, the header has {}", source, line.line,
                                         line.cells.size(), header.cells.size()));
            continue;
        }
        Row row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string_view text =
                Trim(line.cells[static_cast<std::size_t>(cellOfColumn[c])]);
            std::int32_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The number must fill the whole cell. from_chars stops at the first character that
            // does not fit, so "12a" and "1.5" leave end short; "+5" fails at once, and 3000000000
            // fails through ec as too large. "-3" does parse and is left to the range check.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                errors.push_back(fmt::format("{}:{}: {} \"{}\" is not a whole number", source,
                                             line.line, columns[c].name, text));
                continue;
            }
            if (value < columns[c].min || value > columns[c].max) {
                errors.push_back(fmt::format("{}:{}: {} {} is outside {}..{}", source, line.line,
                                             columns[c].name, value, columns[c].min,
                                             columns[c].max));
                continue;
            }
            row.*(columns[c].member) = value;
        }
        // A row with a bad cell lands here too, but the check after the loop then drops the whole
        // list.
        rows.push_back(row);
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return rows;
}

}  // namespace

std::optional<OccupyDOBList> OccupyTableReader::ReadOccupy(std::string_view csv,
                                                           const std::string& source,
                                                           std::vector<std::string>& errors) {
    return ReadSheet(csv, source, OccupyColumns(), errors);
}

std::optional<std::vector<CastleDOB>> OccupyTableReader::ReadCastle(
    std::string_view csv, const std::string& source, std::vector<std::string>& errors) {
    return ReadSheet(csv, source, CastleColumns(), errors);
}

bool OccupyTableReader::CheckTogether(const OccupyTables& tables,
                                      std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    const int castles = OccupyTables::kCastleTableCount;
    if (tables.occupy.size() < static_cast<std::size_t>(castles))
        errors.push_back(fmt::format("\"{}\": {} rows, needs at least one per castle ({})",
                                     OccupyTables::kOccupySheet, tables.occupy.size(), castles));
    // The loop below indexes all four castle tables, so a wrong count ends the check here. A short
    // occupy table does not, as the loop tests for its row before using it.
    if (tables.castles.size() != static_cast<std::size_t>(castles)) {
        errors.push_back(fmt::format("{} castle tables, needs {}", tables.castles.size(), castles));
        return false;
    }
    for (int c = 0; c < castles; ++c) {
        const auto& rows = tables.castles[static_cast<std::size_t>(c)];
        const std::string name = OccupyTables::CastleSheetName(c);
        if (rows.size() < static_cast<std::size_t>(OccupyTables::kMaxCastleLevel))
            errors.push_back(fmt::format("\"{}\": {} rows, needs one per castle level 0 to {}",
                                         name, rows.size(), OccupyTables::kMaxCastleLevel - 1));
        // The row index is the castle level. Only rows 0 to 9 need a price; later ones, there for
        // land levels, may have 0.
        for (std::size_t l = 0; l < rows.size() && l < OccupyTables::kMaxCastleLevel; ++l)
            if (rows[l].Price_iCastle < 1)
                errors.push_back(fmt::format(
                    "\"{}\": row {} (castle level {}) has no price; an upgrade must cost coins",
                    name, l, l));
        // Occupy row c belongs to castle c. A land maximum of 12 needs 12 rows here, even though
        // 10 are enough for the castle levels.
        if (static_cast<std::size_t>(c) < tables.occupy.size()) {
            const int maxLand = tables.occupy[static_cast<std::size_t>(c)].Max_iCastleLandLevel;
            if (rows.size() < static_cast<std::size_t>(maxLand))
                errors.push_back(fmt::format(
                    "\"{}\": {} rows, the castle's land goes up to level {} (\"{}\" row {})", name,
                    rows.size(), maxLand, OccupyTables::kOccupySheet, c));
        }
    }
    return errors.size() == errorsBefore;
}

std::optional<OccupyTables> OccupyTableReader::Read(const std::vector<std::string>& texts,
                                                    const std::vector<std::string>& sources,
                                                    std::vector<std::string>& errors) {
    const std::size_t sheets = 1 + OccupyTables::kCastleTableCount;
    if (texts.size() != sheets || sources.size() != sheets) {
        errors.push_back(
            fmt::format("{} sheets given, the occupy tables are {}", texts.size(), sheets));
        return std::nullopt;
    }
    OccupyTables tables;
    bool ok = true;
    if (auto occupy = ReadOccupy(texts[0], sources[0], errors))
        tables.occupy = std::move(*occupy);
    else
        ok = false;
    // Text c is castle table c - 1, as text 0 is the occupy sheet. The loop goes on after a
    // failure so that the errors of all sheets are reported together.
    for (std::size_t c = 1; c < sheets; ++c) {
        if (auto castle = ReadCastle(texts[c], sources[c], errors))
            tables.castles.push_back(std::move(*castle));
        else
            ok = false;
    }
    // After a failed sheet the tables may have moved up: without text 2, the table from text 3
    // sits at index 1. The short circuit keeps CheckTogether from judging such a set.
    if (!ok || !CheckTogether(tables, errors)) return std::nullopt;
    return tables;
}

}  // namespace sc
