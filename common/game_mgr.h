#pragma once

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

    void AddCoin(int iCoin);
    // No lower bound: callers check the balance before spending.
    void UseCoin(int iCoin);
    void SetCoin(int iCoin);
    // Starts the coin collect effect, which credits the coins as its tokens land.
    void AddCoinEffect(int iCoin, glm::vec3 clickPos);
    // The claim of a clear: its coins and the next stage are stored in one transaction, so a
    // crash can neither pay the stage twice nor lose the reward; the collect effect then shows
    // the coins arriving.
    void ClaimClearReward(int iCoin, glm::vec3 clickPos);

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
    void ChangeStoredCoin(int iDelta);
    int ReadStage() const;

    Event<> m_onSoundMuted;
    Event<> m_onSoundUnmuted;
    int m_iStage = 0;
    int m_iCoin = 0;
    // Coins already stored by a clear's claim whose tokens are still flying.
    int m_iPrepaidCoin = 0;
    bool m_bSoundOn = true;
    bool m_bVibrateOn = true;
    StageFollower* m_stageFollower = nullptr;
    inline static StageFollowerLookup s_stageFollowerLookup = nullptr;
};

}  // namespace sc
