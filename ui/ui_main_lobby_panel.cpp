#include "ui/ui_main_lobby_panel.h"

#include "common/game_mgr.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "occupy/occupy_manager.h"

namespace sc {

void UIMainLobbyPanel::OnEnable() {
    if (Button* occupy = m_occupyButton.Get())
        occupy->interactable = !TolvekUtils::IsSceneLoaded(SceneNames::kMapTool);
    StopRoutine("CheckWhenReady");
    StartRoutine("CheckWhenReady", CheckWhenReady());
}

Routine UIMainLobbyPanel::CheckWhenReady() {
    ShowBadge(false);
    // The first lobby of a run is also the occupy state's first use; its tables are read a
    // frame or two later, and the badge waits for them rather than staying dark all visit.
    OccupyManager* occupy = OccupyManager::getInstance();
    if (!occupy) co_return;
    while (!occupy->IsValueSet()) co_await NextFrame();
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
