#include "flow/master_ui_manager.h"

#include <string>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/master_manager.h"
#include "gameplay/main_cam.h"
#include "services/external_functions.h"
#include "stage/level_mgr.h"
#include "ui/uifx.h"

namespace sc {

namespace {
// END is the bound and not a panel: it is refused, as are negative numbers.
bool IsPanelValue(int index) {
    return index >= 0 && index < static_cast<int>(MASTER_UI_PANEL::END);
}
}  // namespace

void MasterUIManager::Awake() {
    m_currentPanel = MASTER_UI_PANEL::MAIN_LOBBY;
}

void MasterUIManager::ChangePanel(MASTER_UI_PANEL panel) {
    if (!IsPanelValue(static_cast<int>(panel))) {
        Log::Error("MasterUIManager: {} is not a panel", static_cast<int>(panel));
        return;
    }
    if (!m_uiFx) {
        Log::Error("MasterUIManager on '{}' has no panel effects; {} not shown", Name(),
                   ToString(panel));
        m_currentPanel = panel;
        return;
    }
    CoverInsetCamera(panel != MASTER_UI_PANEL::IN_GAME);
    Handle<UIFX> fx(m_uiFx);
    // A run left from play (the pause panel's way back) ends through black like a cleared or
    // lost one: the tower is rebuilt and the camera goes back to the lobby view under it.
    const bool bRunLeft =
        m_currentPanel == MASTER_UI_PANEL::IN_GAME && panel == MASTER_UI_PANEL::MAIN_LOBBY;
    // Between two panels that dim the stage (the revive offer and the game over) the new one
    // fades in over the old one fading out: the bare stage never flashes between them.
    if (!bRunLeft && panel != m_currentPanel && m_uiFx->Dims(m_currentPanel) &&
        m_uiFx->Dims(panel)) {
        m_uiFx->GetOutFX(m_currentPanel);
        m_uiFx->GetInFx(panel);
        m_currentPanel = panel;
        return;
    }
    m_uiFx->GetOutFX(
        m_currentPanel,
        [fx, panel] {
            if (UIFX* effects = fx.Get()) effects->GetInFx(panel);
        },
        bRunLeft);
    // Set before the exit effect ends, so that a second change starts from the new panel.
    m_currentPanel = panel;
}

// The inset view of the enemy belongs to play: over another panel it would hide its contents.
void MasterUIManager::CoverInsetCamera(bool bCovered) {
    Camera* camera = Camera::Main();
    if (MainCam* mainCam = camera ? camera->GetGameObject().GetComponent<MainCam>() : nullptr)
        mainCam->SetCoveredByPanel(bCovered);
}

void MasterUIManager::ChangePanel(int iPanelIdx) {
    if (!IsPanelValue(iPanelIdx)) {
        Log::Error("MasterUIManager: {} is not a panel number", iPanelIdx);
        return;
    }
    ChangePanel(static_cast<MASTER_UI_PANEL>(iPanelIdx));
}

void MasterUIManager::ShowClaimGroups(bool bNormal, bool bSunset) {
    if (m_stageClear_claim) m_stageClear_claim->GetGameObject().SetActive(bNormal);
    if (m_stageClear_sunsetUI) m_stageClear_sunsetUI->GetGameObject().SetActive(bSunset);
}

void MasterUIManager::SetClearUI(int iCoin) {
    LevelMgr* level = LevelMgr::InLevelScene();
    const STAGE_CATEGORY kind = level ? level->StageCategory() : STAGE_CATEGORY::NORMAL;
    if (!level) Log::Warn("MasterUIManager: no level scene; the clear is shown as a day stage");
    ShowClaimGroups(false, false);
    m_iClearReward = iCoin;
    m_bRewardPaid = false;
    switch (kind) {
        case STAGE_CATEGORY::EPIC:
            ChangePanel(MASTER_UI_PANEL::ROULETTE);
            break;
        case STAGE_CATEGORY::RARE:
            ShowClaimGroups(false, true);
            ChangePanel(MASTER_UI_PANEL::CLEAR);
            break;
        default:
            ShowClaimGroups(true, false);
            ChangePanel(MASTER_UI_PANEL::CLEAR);
            break;
    }
    if (m_text_coinReward)
        m_text_coinReward->text = std::to_string(iCoin);
    else
        Log::Error("MasterUIManager on '{}' has no reward text", Name());
}

void MasterUIManager::GetCoin(bool bAdCoin) {
    // A single claim taken while the x3 video plays would throw the tripled reward away.
    if (m_bVideoPending) {
        Log::Info("MasterUIManager: the claim waits for the reward video");
        return;
    }
    if (!bAdCoin) {
        PayReward(m_iClearReward);
        return;
    }
    if (m_bRewardPaid) return;
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    if (!bridge) {
        Log::Error("MasterUIManager: no services bridge for the reward video");
        return;
    }
    Handle<MasterUIManager> self(this);
    const bool bTaken = bridge->ShowVideo([self](RewardAdResult result) {
        if (MasterUIManager* ui = self.Get()) ui->OnRewardVideo(result);
    });
    if (bTaken) SetVideoPending(true);
}

void MasterUIManager::OnRewardVideo(RewardAdResult result) {
    SetVideoPending(false);
    // Skipped or not loaded: the bridge told the player, and the single claim is still there.
    if (result != RewardAdResult::Complete || m_bRewardPaid) return;
    if (Ostrel::ExternalFunctions* services = Ostrel::ExternalFunctions::Instance())
        services->LogEvent("WatchVideo_RewardX3");
    PayReward(kAdRewardFactor * m_iClearReward);
}

void MasterUIManager::SetVideoPending(bool bPending) {
    m_bVideoPending = bPending;
    for (Transform* group : {m_stageClear_claim, m_stageClear_sunsetUI}) {
        if (!group) continue;
        for (Button* button : group->GetGameObject().GetComponentsInChildren<Button>(true))
            button->interactable = !bPending;
    }
}

void MasterUIManager::PayReward(int iAmount) {
    // A video that ends after the single claim was taken must not pay a second time.
    if (m_bRewardPaid) {
        Log::Warn("MasterUIManager: the clear reward was already claimed");
        return;
    }
    m_bRewardPaid = true;
    // The position handed over with the claim: that of the coin under the reward text when it is
    // found, otherwise the origin.
    glm::vec3 from(0.0f);
    const Transform* reward = m_text_coinReward ? &m_text_coinReward->GetTransform() : nullptr;
    if (const Transform* coin = ChildAt(reward, RewardTextChildren::kCoin)) from = coin->Position();
    if (GameMgr* game = GameMgr::getInstance()) game->ClaimClearReward(iAmount, from);
    ShowClaimGroups(false, false);
    StartRoutine("WaitForReturnLobby", WaitForReturnLobby());
}

// MasterManager::ReturnLobby waits one second more before it resets the world, so the reset comes
// about 2 + 1 = 3 s after the claim. The master is looked up after the wait, so it has to exist
// then and not at the time of the claim.
Routine MasterUIManager::WaitForReturnLobby() {
    co_await WaitForSeconds(kReturnLobbyDelaySeconds);
    GameObject* holder = GameObject::Find("MasterManager");
    MasterManager* master = holder ? holder->GetComponent<MasterManager>() : nullptr;
    if (!master) {
        Log::Error("MasterUIManager: no \"MasterManager\" to return to the lobby");
        co_return;
    }
    master->ReturnLobby();
}

void MasterUIManager::SetCameraOffsetY(float offsetY) {
    Camera* camera = Camera::Main();
    auto* controller =
        camera ? camera->GetGameObject().GetComponent<CameraController2D>() : nullptr;
    if (controller)
        controller->offsetY = offsetY;
    else
        Log::Warn("MasterUIManager: no main camera controller to set the offset on");
}

// Sets the same camera offset that GameStartRoutine later replaces with the play value. Each
// direction needs its own: -0.2 on the way to the skins, 0.24 on the way back, or the lobby would
// keep the skin view.
void MasterUIManager::ToSkinPanel(bool bToSkin) {
    ChangePanel(bToSkin ? MASTER_UI_PANEL::SKIN : MASTER_UI_PANEL::MAIN_LOBBY);
    SetCameraOffsetY(bToSkin ? kSkinPanelOffsetY : kLobbyPanelOffsetY);
}

void MasterUIManager::LogAnalyticsEvent(const std::string& strEvent) {
    if (Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance())
        bridge->LogEvent(strEvent);
    else
        Log::Warn("MasterUIManager: no services bridge for the event '{}'", strEvent);
}

}  // namespace sc
