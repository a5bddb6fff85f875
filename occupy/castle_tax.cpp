/*
 * Works out the coins a castle slot has earned since its timer last started, and pays them out.
 * Levels and the slot's data row give a rate per second, which is multiplied by the elapsed time
 * up to a full charge. Nothing stores a running total: the timer's start is the only record, so
 * restarting it is what marks the coins as taken. Collect restarts it and leaves the paying to its
 * caller, while Earn pays through GameMgr.
 */
#include "occupy/castle_tax.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "common/game_mgr.h"
#include "engine/core/log.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_manager.h"

namespace sc {

namespace {
// One warning per slot while its clock stays behind the start, not one per frame.
std::array<bool, OccupyManager::kCastleSlots> g_reportedClockBehind{};
}  // namespace

int CastleTaxRate::CastleIncomePerHour() const {
    return static_cast<int>(castlePerSec * 3600.0f);
}

int CastleTaxRate::LandIncomePerHour() const {
    return static_cast<int>(landPerSec * 3600.0f);
}

std::string CastleTax::TimerName(int slot) {
    return fmt::format("TAX_{}", slot);
}

// Levels count from 1, so a level 1 castle earns just the default and level 1 land adds nothing.
CastleTaxRate CastleTax::Rate(const OccupyDOB& row, int castleLevel, int landLevel) {
    const float f = kFullChargeTime;
    CastleTaxRate rate;
    rate.castlePerSec = static_cast<float>(row.Tax_iDefault) / f +
                        static_cast<float>(row.Tax_iPerCastleLevel * (castleLevel - 1)) / f;
    rate.landPerSec = static_cast<float>(row.Tax_iPerCastleLandLevel * (landLevel - 1)) / f;
    return rate;
}

int CastleTax::Amount(const CastleTaxRate& rate, int passedSeconds) {
    // Clamping stops income at a full charge and turns a negative time into zero. The fraction is
    // dropped once, after summing: 0.5 and 0.25 per second over 10 s give 7.
    const float seconds = std::clamp(static_cast<float>(passedSeconds), 0.0f, kFullChargeTime);
    return static_cast<int>((rate.castlePerSec + rate.landPerSec) * seconds);
}

CastleTaxRate CastleTax::RateOf(const OccupyManager& occupy, int slot) {
    const OccupyDOB* row = occupy.OccupyRow(slot);
    const int level = occupy.CastleLevel(slot);
    if (!row || level < 1 || slot == OccupyManager::kComingSoonSlot) return {};
    // A land level below 1 would make the land rate negative.
    const int land = std::clamp(occupy.CastleLandLevel(slot), 1, row->Max_iCastleLandLevel);
    return Rate(*row, level, land);
}

int CastleTax::Accrued(const OccupyManager& occupy, int slot) {
    if (!occupy.IsValueSet() || slot < 0 || slot >= OccupyManager::kCastleSlots ||
        slot == OccupyManager::kComingSoonSlot || occupy.CastleLevel(slot) < 1)
        return 0;
    const int passed = ElapseTimer::GetPassedSeconds(TimerName(slot));
    bool& reported = g_reportedClockBehind[static_cast<std::size_t>(slot)];
    if (passed < 0 && !reported)
        Log::Warn(
            "Castle tax of slot {}: the clock is {} s before the timer's start (set back?); "
            "nothing accrues until it passes the start",
            slot, -static_cast<long long>(passed));
    // Cleared once the clock catches up, so a later setback warns again.
    reported = passed < 0;
    return Amount(RateOf(occupy, slot), passed);
}

// The amount must be read before the restart, which sets the elapsed time back. A zero amount
// leaves the timer running, so fractions of a coin keep building up.
int CastleTax::Collect(const OccupyManager& occupy, int slot) {
    const int amount = Accrued(occupy, slot);
    if (amount <= 0) return 0;
    ElapseTimer::Add(TimerName(slot));
    return amount;
}

// Returns the coins paid, or 0 with the tax still waiting if there is no game, nothing has accrued
// or the payment fails.
int CastleTax::Earn(const OccupyManager& occupy, int slot, glm::vec3 from) {
    // Asked first: no coins leave the timer while there is nobody to pay them to.
    GameMgr* game = GameMgr::getInstance();
    if (!game) return 0;
    const int amount = Accrued(occupy, slot);
    if (amount <= 0) return 0;
    // The timer's restart and the coins are one transaction; the tokens then only show them.
    if (!game->PayCoinEffect(amount, from, [slot] { return ElapseTimer::Add(TimerName(slot)); })) {
        Log::Error("Castle tax of slot {}: {} coins could not be stored; the tax waits", slot,
                   amount);
        return 0;
    }
    return amount;
}

}  // namespace sc
