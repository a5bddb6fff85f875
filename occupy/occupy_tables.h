#pragma once

#include <memory>
#include <string>
#include <vector>

#include "occupy/castle_dob.h"
#include "occupy/occupy_dob.h"

namespace sc {

using OccupyDOBList = std::vector<OccupyDOB>;
using CastleDOBLists = std::vector<std::vector<CastleDOB>>;

// The five sheets of the occupy balance, read and checked together.
struct OccupyTables {
    static constexpr int kCastleTableCount = 4;
    static constexpr int kMaxCastleLevel = 10;
    static constexpr const char* kOccupySheet = "Occupy Data";

    // "Castle Data_00" … "Castle Data_03".
    static std::string CastleSheetName(int c);
    // The sheet names in pull order: "Occupy Data", then the castle tables.
    static std::vector<std::string> SheetNames();

    OccupyDOBList occupy;
    CastleDOBLists castles;
};

}  // namespace sc
