#pragma once

#include <string>

#include "common/game_types.h"
#include "common/panel_switcher.h"
#include "engine/core/component.h"
#include "ui/uifx.h"

namespace sc {

class Text;
class Transform;
class UIFX;

// On the master scene's object "UI": knows which panel is shown and changes panels through
// the transition effects. It also pays the stage-clear reward (once, or three times after a
// rewarded video) and then sends the run back to the lobby.
class MasterUIManager : public Component, public PanelSwitcher {
  public:
    static constexpr float kReturnLobbyDelaySeconds = 2.0f;
    static constexpr int kAdRewardFactor = 3;
    static constexpr float kSkinPanelOffsetY = -0.2f;
    // The lobby's own view (the start's and every return's): the skins give it back as it was.
    static constexpr float kLobbyPanelOffsetY = UIFX::kLobbyOffsetY;

    UIFX* m_uiFx = nullptr;
    Transform* m_UI_MainLobby = nullptr;
    Transform* m_UI_InGame = nullptr;
    Transform* m_UI_StageClear = nullptr;
    Transform* m_UI_Gameover = nullptr;
    // The clear panel's reward amount, as shown; the amount paid is the one the run computed.
    Text* m_text_coinReward = nullptr;
    // The claim controls for a NORMAL stage and for a RARE (sunset) stage.
    Transform* m_stageClear_claim = nullptr;
    Transform* m_stageClear_sunsetUI = nullptr;

    void Awake() override;

    void ChangePanel(MASTER_UI_PANEL panel) override;
    void ChangePanel(int iPanelIdx);
    MASTER_UI_PANEL CurrentPanel() const override { return m_currentPanel; }

    void SetClearUI(int iCoin);
    void GetCoin(bool bAdCoin);
    void ToSkinPanel(bool bToSkin);
    void LogAnalyticsEvent(const std::string& strEvent);

    // The clear's reward as the run computed it (SetClearUI); the single claim pays it.
    int ClearReward() const { return m_iClearReward; }
    // The x3 video was asked for and has not answered yet: both claims wait for it.
    bool IsRewardVideoPending() const { return m_bVideoPending; }

  private:
    Routine WaitForReturnLobby();
    void PayReward(int iAmount);
    void OnRewardVideo(RewardAdResult result);
    void SetVideoPending(bool bPending);
    void ShowClaimGroups(bool bNormal, bool bSunset);
    static void SetCameraOffsetY(float offsetY);
    static void CoverInsetCamera(bool bCovered);

    MASTER_UI_PANEL m_currentPanel = MASTER_UI_PANEL::MAIN_LOBBY;
    int m_iClearReward = 0;
    bool m_bRewardPaid = false;
    bool m_bVideoPending = false;
};

}  // namespace sc
