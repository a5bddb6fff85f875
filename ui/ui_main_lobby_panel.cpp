#include "ui/ui_main_lobby_panel.h"

#include "common/game_mgr.h"
#include "common/panel_switcher.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "occupy/occupy_manager.h"
#include "ui/ui_tap_reach.h"

namespace sc {

namespace {

bool StartKeyDown() {
    // Alt+Enter belongs to the window (full screen).
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    return Input::GetKeyDown(Key::Space) || (Input::GetKeyDown(Key::Return) && !alt);
}

bool StartKeyUp() {
    return Input::GetKeyUp(Key::Space) || Input::GetKeyUp(Key::Return);
}

}  // namespace

void UIMainLobbyPanel::OnEnable() {
    m_bStartKeyPressed = false;
    if (Button* occupy = m_occupyButton.Get())
        occupy->interactable = !TolvekUtils::IsSceneLoaded(SceneNames::kMapTool);
    StopRoutine("CheckWhenReady");
    StartRoutine("CheckWhenReady", CheckWhenReady());
}

void UIMainLobbyPanel::Update() {
    ReadStartKeys();
}

bool UIMainLobbyPanel::StartButtonReachable() const {
    const Button* start = m_startButton.Get();
    const auto* panels = dynamic_cast<const PanelSwitcher*>(m_uiManager.Get());
    return start && panels && panels->CurrentPanel() == MASTER_UI_PANEL::MAIN_LOBBY &&
           UITapReach::TapWouldReach(*start);
}

// As a tap: the press must land while the button can be reached, and the run starts when the
// key is let go over a button still reachable.
void UIMainLobbyPanel::ReadStartKeys() {
    if (StartKeyDown()) m_bStartKeyPressed = StartButtonReachable();
    if (!StartKeyUp() || !m_bStartKeyPressed) return;
    m_bStartKeyPressed = false;
    if (Button* start = m_startButton.Get(); start && StartButtonReachable()) start->Click();
}

Routine UIMainLobbyPanel::CheckWhenReady() {
    ShowBadge(false);
    // The first lobby of a run is also the occupy state's first use; its tables are read a
    // frame or two later, and the badge waits for them rather than staying dark all visit.
    OccupyManager* occupy = OccupyManager::getInstance();
    if (!occupy) co_return;
    while (!occupy->isValueSetted()) co_await NextFrame();
    GameMgr* game = GameMgr::getInstance();
    ShowBadge(game && occupy->CanUpgradeAnyCastle(game->CurrentCoin()));
}

void UIMainLobbyPanel::ShowBadge(bool bOn) {
    Transform* badge = m_objCastleUpgradeNoti;
    if (!badge) return;
    Tweens::Kill(badge);
    badge->GetGameObject().SetActive(bOn);
    if (!bOn) return;
    badge->SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(*badge, glm::vec3(kPunch), kPunchSeconds, kVibrato, 1.0f).SetLoops(-1);
}

}  // namespace sc
