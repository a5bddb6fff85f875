/*
 * Carries out the developer panel's commands by passing its fields to the game's managers. The
 * commands that change what is played set the stage or the stage list first and then ask the level
 * generator to reload the scene. A manager that is absent is skipped, while a missing generator is
 * logged.
 */
#include "ui/ui_debug_panel.h"

#include <fmt/format.h>

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_data_mgr.h"
#include "levels/level_generator.h"
#include "ui/skin_manager.h"

namespace sc {

std::vector<std::string> UIDebugPanel::NormalStageNames(int iCount) {
    std::vector<std::string> names;
    // Stage numbers start at 1 and are padded to four digits: a count of 2 gives Stage_normal_0001
    // and Stage_normal_0002, a count of 0 an empty list.
    for (int i = 1; i <= iCount; ++i) names.push_back(fmt::format("Stage_normal_{:04}", i));
    return names;
}

void UIDebugPanel::ReloadLevelScene() {
    GameObject* holder = GameObject::Find("LevelGenerator");
    LevelGenerator* generator = holder ? holder->GetComponent<LevelGenerator>() : nullptr;
    if (!generator) {
        Log::Error("UIDebugPanel: no \"LevelGenerator\" to reload the level scene");
        return;
    }
    generator->ReloadLevelScene();
}

void UIDebugPanel::UseCustomStages(const std::vector<std::string>& stages) {
    if (LevelDataMgr* levels = LevelDataMgr::getInstance()) levels->SetCustomStage(stages);
}

void UIDebugPanel::ReloadScene() {
    UseCustomStages(m_listStage);
    ReloadLevelScene();
}

void UIDebugPanel::GetAllSkins() {
    // Raises only the unlock count; the selected outfit and shield stay as they are.
    if (SkinManager* skins = SkinManager::getInstance()) skins->UnlockAllSkins();
}

void UIDebugPanel::SetStage() {
    if (GameMgr* game = GameMgr::getInstance()) game->SetStage(m_iStage);
    ReloadLevelScene();
    if (GameObject* ui = GameObject::Find("UI"))
        ui->BroadcastMessage("RefreshStage", {}, SendOptions::DontRequireReceiver);
}

void UIDebugPanel::FetchAllNormalStages() {
    AssetBundleManager* bundles = AssetBundleManager::getInstance();
    // Without a bundle manager the count is 0: an empty list is handed over and the scene is still
    // reloaded.
    const int iCount = bundles ? bundles->NormalStageCount() : 0;
    UseCustomStages(NormalStageNames(iCount));
    ReloadLevelScene();
}

void UIDebugPanel::SetCoin() {
    if (GameMgr* game = GameMgr::getInstance()) game->SetCoin(m_iCoin);
}

}  // namespace sc
