#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "occupy/occupy_dob.h"

namespace sc {

class OccupyManager;

// Coins per second of one castle, split as the bubble shows them.
struct CastleTaxRate {
    float castlePerSec = 0.0f;
    float landPerSec = 0.0f;

    int CastleIncomePerHour() const;
    int LandIncomePerHour() const;
};

// The tax of a built castle: it accrues in real time from its timer "TAX_<slot>" up to one
// hour's worth, also while the game is closed, and a tap collects it.
//
// A clock set back before the timer's start reads as nothing accrued, and the start is kept:
// moving it to "now" would let a player set the clock forward, collect, set it back and
// collect again. Nothing is lost by waiting: accrual resumes once the clock passes the start.
class CastleTax {
  public:
    static constexpr float kFullChargeTime = 3600.0f;

    static std::string TimerName(int slot);  // "TAX_<slot>"

    // The income formula in 32-bit floating point, in the order the bubble computes it, so
    // the full hour can land one coin below the integer sum.
    static CastleTaxRate Rate(const OccupyDOB& row, int castleLevel, int landLevel);
    // Whole coins after `passedSeconds`, counting at most one hour and nothing for a negative
    // reading.
    static int Amount(const CastleTaxRate& rate, int passedSeconds);

    // The slot's rate from the occupy row and its levels (land capped at the table's
    // maximum); zero for an unbuilt castle, the coming-soon slot or missing tables.
    static CastleTaxRate RateOf(const OccupyManager& occupy, int slot);
    // What the bubble shows now. Reading a built castle starts its timer when it has none; an
    // unbuilt castle creates no timer and reads 0.
    static int Accrued(const OccupyManager& occupy, int slot);
    // Takes what has accrued and restarts the timer. Nothing accrued: the timer stays as it
    // is (so a clock set back does not restart it) and 0 is returned.
    static int Collect(const OccupyManager& occupy, int slot);
    // Collect and pay in one transaction (the timer's restart and the coins), then show the
    // coins flying from `from` (at once when the scene has no "EffectPanel"). Returns the
    // amount; 0 when nothing accrued or the store did not take it.
    static int Earn(const OccupyManager& occupy, int slot, glm::vec3 from);
};

}  // namespace sc
