/*
 * Holds the population and the castle and land levels, keeps them in the secure store, and answers
 * what may be upgraded and at what price. Saved values load in Awake and reload when the store's
 * generation changes, while the balance tables arrive later, once DataManager has pulled them.
 * Raising a level goes through CommitChange, which changes memory, stores everything in one
 * transaction and restores memory if that fails. Population gained with an effect is stored at
 * once but counted as in flight until its tokens arrive, so the stored total can run ahead of what
 * the player sees.
 */
#include "occupy/occupy_manager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "common/collect_request.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "occupy/castle_tax.h"
#include "occupy/data_manager.h"
#include "occupy/elapse_timer.h"
#include "occupy/ui_collect_token.h"

namespace sc {

namespace {

// Adds in 64 bits and clamps, so a population near the int limit stays at 2147483647 instead of
// overflowing.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A stored value outside what the game can write (a bug elsewhere, an old build) is brought
// back into range, logged with the key.
int ReadInRange(const std::string& key, int defaultValue, int lo, int hi) {
    const int value = Prefs::Secure().GetInt(key, defaultValue);
    if (value >= lo && value <= hi) return value;
    const int kept = std::clamp(value, lo, hi);
    Log::Warn("OccupyManager: \"{}\" holds {}, outside {}..{}; {} is used", key, value, lo, hi,
              kept);
    // Only the value in memory is corrected here; the store keeps the old one until the next
    // SaveValues.
    return kept;
}

}  // namespace

// Slot 3 gives "iCastleLevel_03". These keys name saved progress, so a changed format would make
// existing saves read as unbuilt castles.
std::string OccupyManager::CastleLevelKey(int slot) {
    return fmt::format("iCastleLevel_{:02}", slot);
}
std::string OccupyManager::CastleLandLevelKey(int slot) {
    return fmt::format("iCastleLandLevel_{:02}", slot);
}

void OccupyManager::Awake() {
    if (!GenericCreationStep()) return;
    GetSavedValues();
    // A static function is registered, not this object: it looks the manager up on each arrival
    // and does nothing when there is none.
    UICollectToken::SetPopulationArrival(&OccupyManager::ShowArrivedPopulation);
}

void OccupyManager::Update() {
    // Comparing one number per frame is enough to notice that the store was replaced underneath,
    // in which case the values in memory are stale.
    if (m_iStoreGeneration == Prefs::Generation()) return;
    m_iStoreGeneration = Prefs::Generation();
    ReloadSavedValues();
}

void OccupyManager::Start() {
    StartRoutine("SetLevelDesignValues", SetLevelDesignValues());
}

void OccupyManager::ShowArrivedPopulation(int iPop) {
    OccupyManager* occupy = getInstance();
    if (!occupy) return;  // stored when the stream started
    // Never takes off more than is in flight: with 30 in flight, an arrival of 50 leaves 0, not
    // -20.
    occupy->m_iPopulationInFlight -= std::clamp(iPop, 0, occupy->m_iPopulationInFlight);
}

void OccupyManager::GetSavedValues() {
    if (m_bLoaded) return;
    m_bLoaded = true;
    m_iStoreGeneration = Prefs::Generation();
    // The shown code reads population with a floor of 0, castles with a floor of 0 (unbuilt) and
    // land with a floor of 1, its starting level.
    m_iPopulation = ReadInRange(kPopulationKey, 0, 0, std::numeric_limits<int>::max());
    m_listCastleLevel.clear();
    m_listCastleLandLevel.clear();
    for (int i = 0; i < kCastleSlots; ++i) {
        m_listCastleLevel.push_back(ReadInRange(CastleLevelKey(i), 0, 0, kMaxCastleLevel));
        m_listCastleLandLevel.push_back(
            ReadInRange(CastleLandLevelKey(i), 1, 1, std::numeric_limits<int>::max()));
    }
}

void OccupyManager::ReloadSavedValues() {
    m_bLoaded = false;
    GetSavedValues();
    // The reloaded population may be smaller than before, and the part in flight must not exceed
    // it.
    m_iPopulationInFlight = std::clamp(m_iPopulationInFlight, 0, m_iPopulation);
}

bool OccupyManager::SaveValues() {
    return Prefs::Transaction([this] {
        Prefs& store = Prefs::Secure();
        bool ok = store.SetInt(kPopulationKey, m_iPopulation);
        for (int i = 0; i < CastleCount(); ++i) {
            // After the first failed write the remaining ones are skipped and the transaction body
            // returns false.
            ok = ok &&
                 store.SetInt(CastleLevelKey(i), m_listCastleLevel[static_cast<std::size_t>(i)]);
            ok = ok && store.SetInt(CastleLandLevelKey(i),
                                    m_listCastleLandLevel[static_cast<std::size_t>(i)]);
        }
        return ok;
    });
}

void OccupyManager::AddPopulation(int iPop) {
    if (iPop < 0) {
        Log::Warn("OccupyManager: AddPopulation({}) refused; population never falls", iPop);
        return;
    }
    m_iPopulation = SaturatingAdd(m_iPopulation, iPop);
    SaveValues();
}

// The change, the reward and the extra step in alongWith succeed or fail together. A negative
// reward counts as 0. On failure the saved copies go back into memory, so memory and store keep
// agreeing.
bool OccupyManager::CommitChange(const std::function<void()>& change,
                                 const std::function<bool()>& alongWith, int reward,
                                 glm::vec3 rewardFrom) {
    const int population = m_iPopulation;
    const std::vector<int> castles = m_listCastleLevel;
    const std::vector<int> lands = m_listCastleLandLevel;
    // Must run before the transaction, because SaveValues writes whatever the members hold at that
    // moment.
    change();
    m_iPopulation = SaturatingAdd(m_iPopulation, std::max(reward, 0));
    const bool committed =
        Prefs::Transaction([&] { return SaveValues() && (!alongWith || alongWith()); });
    if (!committed) {
        m_iPopulation = population;
        m_listCastleLevel = castles;
        m_listCastleLandLevel = lands;
        Log::Error("OccupyManager: the change could not be stored; nothing changed");
        return false;
    }
    // Started only after the commit, so no tokens fly for a reward that was not stored.
    StartPopulationStream(reward, rewardFrom);
    return true;
}

void OccupyManager::AddPopulationEffect(int iPop, glm::vec3 clickPos) {
    if (iPop == 0) return;
    if (iPop < 0) {
        Log::Warn("OccupyManager: AddPopulationEffect({}) refused; population never falls", iPop);
        return;
    }
    m_iPopulation = SaturatingAdd(m_iPopulation, iPop);
    SaveValues();
    StartPopulationStream(iPop, clickPos);
}

// Expects iPop to be in m_iPopulation already. It only marks that amount as still travelling and
// asks the panel to show it.
void OccupyManager::StartPopulationStream(int iPop, glm::vec3 clickPos) {
    if (iPop <= 0) return;
    // Capped at the total: if the population saturated, the amount in flight could otherwise be
    // larger than the population itself.
    m_iPopulationInFlight = std::min(SaturatingAdd(m_iPopulationInFlight, iPop), m_iPopulation);
    GameObject* panel = GameObject::Find(CollectRequest::kEffectPanel);
    if (!panel || !panel->SendMessage("CollectStart",
                                      CollectRequest{iPop, COLLECT_CATEGORY::POPULATION, clickPos},
                                      SendOptions::DontRequireReceiver)) {
        Log::Warn("OccupyManager: no collect effect on \"{}\"; {} population shown at once",
                  CollectRequest::kEffectPanel, iPop);
        // With no effect to deliver the tokens, the arrival is reported here; otherwise the amount
        // would stay in flight.
        ShowArrivedPopulation(iPop);
    }
}

// Spends the shown population row by row. With needs of 10, 20 and 40, a population of 35 pays 10
// and then 20, leaving 5 at level 3. The level stops at the number of rows, so the last row's need
// is never used, and an empty table gives level 1.
int OccupyManager::GetPopLevel() const {
    const OccupyDOBList& rows = *m_occupyData;
    const int count = static_cast<int>(rows.size());
    int level = 1;
    int rest = ShownPopulation();
    while (level < count && rest >= rows[static_cast<std::size_t>(level - 1)].Max_iPopulationExp) {
        rest -= rows[static_cast<std::size_t>(level - 1)].Max_iPopulationExp;
        level += 1;
    }
    return level;
}

Routine OccupyManager::SetLevelDesignValues() {
    DataManager* data = DataManager::getInstance();
    while (data && !data->IsPulled()) co_await NextFrame();
    // Without a DataManager the tables are never attached by this routine.
    if (!data) co_return;
    AttachTables(data->OccupyDOBs(), data->CastleDOBs());
}

void OccupyManager::AttachTables(std::shared_ptr<const OccupyDOBList> occupy,
                                 std::shared_ptr<const CastleDOBLists> castles) {
    m_occupyData = std::move(occupy);
    m_castleData = std::move(castles);
    m_bValueSet = true;
    for (int i = 0; i < kCastleSlots; ++i) {
        const int maxLand = MaxCastleLandLevel(i);
        // A maximum of 0 means the slot has no row, so there is nothing to compare. The saved
        // level is only reported, not lowered.
        if (maxLand > 0 && CastleLandLevel(i) > maxLand)
            Log::Warn(
                "OccupyManager: land of slot {} is at level {}, above the table's {}; it "
                "pays and upgrades as level {}",
                i, CastleLandLevel(i), maxLand, maxLand);
    }
}

// An unknown slot reads as unbuilt, level 0, while its land below reads as level 1, the same
// values a fresh save starts with.
int OccupyManager::CastleLevel(int slot) const {
    if (slot < 0 || slot >= CastleCount()) return 0;
    return m_listCastleLevel[static_cast<std::size_t>(slot)];
}

int OccupyManager::CastleLandLevel(int slot) const {
    if (slot < 0 || slot >= CastleCount()) return 1;
    return m_listCastleLandLevel[static_cast<std::size_t>(slot)];
}

const OccupyDOB* OccupyManager::OccupyRow(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_occupyData->size()) return nullptr;
    return &(*m_occupyData)[static_cast<std::size_t>(slot)];
}

// The row at index `level` describes the step from that level to the next, so row 0 holds the
// price of building. Null covers the coming-soon slot, a slot without a list and a level past its
// end.
const CastleDOB* OccupyManager::CastleRow(int slot, int level) const {
    if (slot < 0 || slot == kComingSoonSlot ||
        static_cast<std::size_t>(slot) >= m_castleData->size())
        return nullptr;
    const auto& rows = (*m_castleData)[static_cast<std::size_t>(slot)];
    if (level < 0 || static_cast<std::size_t>(level) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(level)];
}

bool OccupyManager::IsCastleOpen(int slot) const {
    // Slot 0 is open from population level 1, and slot 3 needs level 4.
    return slot >= 0 && slot < kCastleSlots && slot != kComingSoonSlot && GetPopLevel() > slot;
}

int OccupyManager::MaxCastleLandLevel(int slot) const {
    const OccupyDOB* row = OccupyRow(slot);
    return row ? row->Max_iCastleLandLevel : 0;
}

// Empty means no upgrade is possible: the slot is closed, the castle is at its top level or the
// table has no row. The other castle checks build on this answer.
std::optional<int> OccupyManager::CastleUpgradePrice(int slot) const {
    const int level = CastleLevel(slot);
    if (!IsCastleOpen(slot) || level >= kMaxCastleLevel) return std::nullopt;
    const CastleDOB* row = CastleRow(slot, level);
    if (!row) return std::nullopt;
    return row->Price_iCastle;
}

std::optional<int> OccupyManager::CastleUpgradePopReward(int slot) const {
    if (!CastleUpgradePrice(slot)) return std::nullopt;
    // The row needs no null check here, because a price exists only when this same row was found.
    return CastleRow(slot, CastleLevel(slot))->PopReward_iCastle;
}

bool OccupyManager::CanUpgradeCastle(int slot, int coins) const {
    const std::optional<int> price = CastleUpgradePrice(slot);
    return price && coins >= *price;
}

bool OccupyManager::CanUpgradeAnyCastle(int coins) const {
    for (int slot = 0; slot < kCastleSlots; ++slot)
        if (CanUpgradeCastle(slot, coins)) return true;
    return false;
}

bool OccupyManager::CanUpgradeCastleLand(int slot) const {
    // Land can only grow around a castle that is already built, even when its slot is open.
    if (!IsCastleOpen(slot) || CastleLevel(slot) < 1) return false;
    const int land = CastleLandLevel(slot);
    return land < MaxCastleLandLevel(slot) && CastleRow(slot, land) != nullptr;
}

std::optional<int> OccupyManager::CastleLandUpgradePopReward(int slot) const {
    if (!CanUpgradeCastleLand(slot)) return std::nullopt;
    return CastleRow(slot, CastleLandLevel(slot))->PopReward_iCastleLand;
}

// Coins are not checked here: `pay` refuses by returning false, which undoes the level, the timer
// start and the reward together. Without a `pay` the raise is free.
bool OccupyManager::RaiseCastleLevel(int slot, int reward, glm::vec3 rewardFrom,
                                     const std::function<bool()>& pay) {
    if (!CastleUpgradePrice(slot)) {
        Log::Warn("OccupyManager: castle of slot {} cannot be raised from level {}", slot,
                  CastleLevel(slot));
        return false;
    }
    // Read before CommitChange, which raises the level first; inside the second callback the level
    // would already be 1.
    const bool building = CastleLevel(slot) == 0;
    return CommitChange([&] { m_listCastleLevel[static_cast<std::size_t>(slot)] += 1; },
                        [&] {
                            // A timer left from before the castle existed must not pay for
                            // that time.
                            if (building && !ElapseTimer::Add(CastleTax::TimerName(slot)))
                                return false;
                            // Paying comes last, so it is not attempted when the timer could not
                            // be stored.
                            return !pay || pay();
                        },
                        reward, rewardFrom);
}

bool OccupyManager::RaiseCastleLandLevel(int slot, int reward, glm::vec3 rewardFrom) {
    if (!CanUpgradeCastleLand(slot)) {
        Log::Warn("OccupyManager: land of slot {} cannot be raised from level {}", slot,
                  CastleLandLevel(slot));
        return false;
    }
    // Land has no payment or timer to store with it, so the extra step is left empty.
    return CommitChange([&] { m_listCastleLandLevel[static_cast<std::size_t>(slot)] += 1; }, {},
                        reward, rewardFrom);
}

}  // namespace sc
