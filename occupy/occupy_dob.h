#pragma once

#include <cstdint>

namespace sc {

// One row of the "Occupy Data" sheet: row r is occupation level r+1 and castle slot r.
struct OccupyDOB {
    std::int32_t Level = 0;
    std::int32_t Max_iPopulationExp = 0;
    std::int32_t Max_iCastleLandLevel = 0;
    std::int32_t Tax_iDefault = 0;
    std::int32_t Tax_iPerCastleLevel = 0;
    std::int32_t Tax_iPerCastleLandLevel = 0;
};

}  // namespace sc
