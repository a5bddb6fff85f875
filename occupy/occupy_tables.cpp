/*
 * Builds the sheet names in the order in which OccupyTableReader::Read expects its texts: occupy
 * sheet first, then castles upward.
 */
#include "occupy/occupy_tables.h"

#include <fmt/format.h>

namespace sc {

std::string OccupyTables::CastleSheetName(int c) {
    return fmt::format("Castle Data_{:02}", c);
}

std::vector<std::string> OccupyTables::SheetNames() {
    std::vector<std::string> names{kOccupySheet};
    for (int c = 0; c < kCastleTableCount; ++c) names.push_back(CastleSheetName(c));
    return names;
}

}  // namespace sc
