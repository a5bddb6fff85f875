#pragma once

#include <cstdint>

namespace sc {

// One row of a "Castle Data_NN" sheet: row L is the castle at castle level L.
struct CastleDOB {
    std::int32_t Level = 0;
    std::int32_t Price_iCastle = 0;
    std::int32_t PopReward_iCastle = 0;
    std::int32_t PopReward_iCastleLand = 0;
};

}  // namespace sc
