#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "common/singleton.h"
#include "common/stage_follower.h"
#include "engine/core/event.h"

namespace sc {

// The player's progress: stage number and coins in the tamper-checked store, the sound and
// vibration switches from the plain store, and the language. It lives in the master scene
// and re-reads the stores each time it is created.
class GameMgr : public Singleton<GameMgr> {
  public:
    void Awake() override;
    // A copy that could not save (another copy held the data folder) tries again about once a
    // second; when the stores start over on the file, coins and stage are read again.
    void Update() override;

    Event<>& OnSoundMuted() { return m_onSoundMuted; }
    Event<>& OnSoundUnmuted() { return m_onSoundUnmuted; }

    // Reads "Stage" on first use while the stage is not read yet.
    int CurrentStage();
    int CurrentCoin() const { return m_iCoin; }
    bool SoundOn() const { return m_bSoundOn; }
    // Notifies the subscribers first; the switch is stored by the settings toggle.
    void SetSoundOn(bool bOn);
    bool VibrateOn() const { return m_bVibrateOn; }
    void SetVibrateOn(bool bOn) { m_bVibrateOn = bOn; }

    // Each is stored before it returns; false when the write failed (the balance shown
    // changes all the same, and the save banner says why it is not kept).
    bool AddCoin(int iCoin);
    // No lower bound: callers check the balance before spending.
    bool UseCoin(int iCoin);
    void SetCoin(int iCoin);
    // Stores the coins at once and starts the coin collect effect, whose tokens only show
    // them arriving: a crash or a closed window while they fly loses nothing.
    void AddCoinEffect(int iCoin, glm::vec3 clickPos);
    // The same, with `alongWith` (further writes of the same gain, such as a tax timer's
    // restart) in the one transaction: all are stored or none is, and without a commit no
    // effect starts and false is returned.
    bool PayCoinEffect(int iCoin, glm::vec3 clickPos, const std::function<bool()>& alongWith);
    // The tokens of a stream have landed: the coins they carried, stored before they flew,
    // now count in the balance shown.
    void CoinArrived(int iCoin);
    // The claim of a clear: its coins and the next stage are stored in one transaction, so a
    // crash can neither pay the stage twice nor lose the reward; the collect effect then shows
    // the coins arriving.
    void ClaimClearReward(int iCoin, glm::vec3 clickPos);
    // Reads the coins and the stage again from the store (after a transaction that did not
    // commit, or when the store itself changed underneath), keeping what is still flying.
    void ReloadFromStore();

    void SetStage(int iStage);
    void NextStage();
    void CheckToggles();
    void CheckLocal();

    static constexpr const char* kStageKey = "Stage";
    static constexpr const char* kCoinKey = "Coin";
    static constexpr const char* kLocalizationKey = "Localization";
    static constexpr const char* kSoundToggleKey = "Toggle_Sound";
    static constexpr const char* kVibrateToggleKey = "Toggle_Vibrate";

    // A stored stage below 1 (a forged or wrapped value) plays stage 1.
    static int ClampStage(int iStage);

    // How the store finds what follows the stage (the level catalogue, which registers itself):
    // looked up when the store wakes, creating the follower as a singleton lookup does.
    using StageFollowerLookup = StageFollower* (*)();
    static void FollowStageWith(StageFollowerLookup lookup) { s_stageFollowerLookup = lookup; }

  private:
    static void ApplySoundSwitch(bool bOn);
    void StoreStage();
    void StoreCoin();
    bool ChangeStoredCoin(int iDelta);
    void StartCoinEffect(int iCoin, glm::vec3 clickPos);
    int ReadStage() const;

    Event<> m_onSoundMuted;
    Event<> m_onSoundUnmuted;
    std::uint64_t m_storeGeneration = 0;
    int m_iStage = 0;
    int m_iCoin = 0;
    // Coins already stored whose tokens are still flying: the store holds m_iCoin plus these.
    int m_iPrepaidCoin = 0;
    bool m_bSoundOn = true;
    bool m_bVibrateOn = true;
    StageFollower* m_stageFollower = nullptr;
    inline static StageFollowerLookup s_stageFollowerLookup = nullptr;
};

}  // namespace sc
