#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/singleton.h"
#include "occupy/occupy_tables.h"

namespace sc {

// The player's occupy progress: population experience (and the occupation level it gives),
// and the castle and land level of each of the five slots, kept in the tamper-checked store.
// It attaches the occupy tables as soon as DataManager has read them and answers the economy
// questions the occupy scene and panels ask. Every change is stored at once.
class OccupyManager : public Singleton<OccupyManager> {
  public:
    static constexpr int kCastleSlots = 5;
    static constexpr int kComingSoonSlot = 4;
    static constexpr int kMaxCastleLevel = OccupyTables::kMaxCastleLevel;
    static constexpr const char* kPopulationKey = "iPopulationExp";

    static std::string CastleLevelKey(int slot);      // "iCastleLevel_NN"
    static std::string CastleLandLevelKey(int slot);  // "iCastleLandLevel_NN"

    // The saved state is read here, so it can be asked for from the moment the instance
    // exists; the tables follow once DataManager has them.
    void Awake() override;
    void Start() override;
    // Reads the saved state again when the stores started over on other contents (a copy
    // that could not save has got the data folder's lock).
    void Update() override;

    void GetSavedValues();
    // Reads the saved state again (after a change that did not commit, or when the store
    // changed underneath); population still flying stays in flight.
    void ReloadSavedValues();
    // False when a write failed.
    bool SaveValues();
    // Negative amounts are refused (logged); the total saturates instead of wrapping.
    void AddPopulation(int iPop);
    // Stores the population at once and starts its collect stream on "EffectPanel", whose
    // tokens only show it arriving (at once without an effect panel).
    void AddPopulationEffect(int iPop, glm::vec3 clickPos);
    // 1-based occupation level; 1 while no tables are attached.
    int GetPopLevel() const;
    Routine SetLevelDesignValues();

    bool IsValueSet() const { return m_bValueSet; }
    // The population shown: what is stored, less what is still flying to the counter.
    int ShownPopulation() const { return m_iPopulation - m_iPopulationInFlight; }
    int CastleCount() const { return static_cast<int>(m_listCastleLevel.size()); }
    const std::vector<int>& CastleLevels() const { return m_listCastleLevel; }
    const std::vector<int>& CastleLandLevels() const { return m_listCastleLandLevel; }
    const std::shared_ptr<const OccupyDOBList>& OccupyData() const { return m_occupyData; }
    const std::shared_ptr<const CastleDOBLists>& CastleData() const { return m_castleData; }

    // Out-of-range slots read as an unbuilt castle on land level 1.
    int CastleLevel(int slot) const;
    int CastleLandLevel(int slot) const;
    // The occupy row of a slot, none without tables or past the table's end.
    const OccupyDOB* OccupyRow(int slot) const;
    // Row `level` of the slot's castle table; none for slot 4, without tables or past the end.
    const CastleDOB* CastleRow(int slot, int level) const;

    // Occupation level above the slot, and never the coming-soon slot.
    bool IsCastleOpen(int slot) const;
    int MaxCastleLandLevel(int slot) const;  // 0 while unknown
    // Price and reward of raising the castle from its level to the next; none when it cannot
    // be raised (closed, at level 10, no table).
    std::optional<int> CastleUpgradePrice(int slot) const;
    std::optional<int> CastleUpgradePopReward(int slot) const;
    bool CanUpgradeCastle(int slot, int coins) const;
    // Some open castle's next raise is affordable with `coins` (the lobby's badge).
    bool CanUpgradeAnyCastle(int coins) const;
    // Land: castle built and land below its maximum.
    bool CanUpgradeCastleLand(int slot) const;
    std::optional<int> CastleLandUpgradePopReward(int slot) const;
    // The first land upgrade is free; later ones are paid for with a rewarded video.
    bool LandUpgradeNeedsVideo(int slot) const { return CastleLandLevel(slot) >= 2; }

    // Raise a level by one and store it at once; false (nothing changes) when the rules do
    // not allow it or the store did not take it. Building a castle (0 → 1) starts its tax
    // timer afresh. With an upgrade's population reward and its payment (`pay`, the coins'
    // own write) the new level, the reward and the price are one transaction; the reward's
    // tokens then fly from `rewardFrom` only to show it.
    bool RaiseCastleLevel(int slot, int reward = 0, glm::vec3 rewardFrom = {},
                          const std::function<bool()>& pay = {});
    bool RaiseCastleLandLevel(int slot, int reward = 0, glm::vec3 rewardFrom = {});

  private:
    static void ShowArrivedPopulation(int iPop);
    // Applies `change` to the state, stores it with `alongWith` in one transaction and undoes
    // it when that does not commit; then shows `reward` flying in.
    bool CommitChange(const std::function<void()>& change, const std::function<bool()>& alongWith,
                      int reward, glm::vec3 rewardFrom);
    void StartPopulationStream(int iPop, glm::vec3 clickPos);
    void AttachTables(std::shared_ptr<const OccupyDOBList> occupy,
                      std::shared_ptr<const CastleDOBLists> castles);

    bool m_bValueSet = false;
    bool m_bLoaded = false;
    std::uint64_t m_iStoreGeneration = 0;
    int m_iPopulation = 0;  // as stored
    int m_iPopulationInFlight = 0;
    std::vector<int> m_listCastleLevel;
    std::vector<int> m_listCastleLandLevel;
    std::shared_ptr<const OccupyDOBList> m_occupyData = std::make_shared<OccupyDOBList>();
    std::shared_ptr<const CastleDOBLists> m_castleData = std::make_shared<CastleDOBLists>();
};

}  // namespace sc
