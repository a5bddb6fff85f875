#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "occupy/occupy_tables.h"

namespace sc {

// Reads the occupy sheets from CSV text and checks them. The same rules apply to the shipped,
// the cached and the pulled copy, so a copy from the network is never used unchecked. Each
// problem is reported as one line naming the sheet's source and line. A sheet with any bad
// line is rejected whole: rows are addressed by position, so skipping one would shift every
// level after it.
class OccupyTableReader {
  public:
    static constexpr std::size_t kMaxSheetBytes = 256 * 1024;
    static constexpr std::size_t kMaxRows = 1000;

    static std::optional<OccupyDOBList> ReadOccupy(std::string_view csv, const std::string& source,
                                                   std::vector<std::string>& errors);
    static std::optional<std::vector<CastleDOB>> ReadCastle(std::string_view csv,
                                                            const std::string& source,
                                                            std::vector<std::string>& errors);

    // `texts` holds the sheets in the order of OccupyTables::SheetNames(); `sources` names
    // where each came from (a path or an address) for the log.
    static std::optional<OccupyTables> Read(const std::vector<std::string>& texts,
                                            const std::vector<std::string>& sources,
                                            std::vector<std::string>& errors);

    // The rules between sheets: enough rows for every castle and land level.
    static bool CheckTogether(const OccupyTables& tables, std::vector<std::string>& errors);
};

}  // namespace sc
