#include "headless/panel_preview.h"

#include <cmath>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/enemy.h"
#include "headless/headless_runner.h"
#include "headless/panel_names.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

// Long enough for the slowest show effect (the fade through black, about 2 s) and short of the
// revive offer's countdown, which starts after 3 s.
constexpr float kShowSeconds = 2.5f;
// The middle of the stage's reward draw, as a typical clear pays.
constexpr int kTypicalRewardDraw = 30;

// Null when there is no "UI" object or it lacks the controller; Show takes that as the scene not
// being up.
MasterUIManager* PanelController() {
    GameObject* object = GameObject::Find("UI");
    return object ? object->GetComponent<MasterUIManager>() : nullptr;
}

// An amount above 0 wins; otherwise the reward follows the level's enemy count with a fixed draw,
// so the same level gives the same picture each time.
int RewardOf(const LevelMgr& level, int asked) {
    if (asked > 0) return asked;
    return MasterManager::RewardFor(level.EnemyCount(), kTypicalRewardDraw);
}

// A clear follows the last enemy's fall: the picture shows them toppled and no shot flying.
void ToppleTheEnemies() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    Transform* enemies = root ? root->GetChild(LevelChildren::kEnemies) : nullptr;
    if (!enemies) return;
    for (Enemy* enemy : enemies->GetGameObject().GetComponentsInChildren<Enemy>(false))
        if (!enemy->IsDead()) enemy->Dead();
    if (GameObject* shots = GameObject::Find("Projectiles"))
        shots->BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
}

}  // namespace

std::optional<MASTER_UI_PANEL> PanelPreview::PanelNamed(std::string_view name) {
    return PanelNames::Named<MASTER_UI_PANEL>(name);
}

std::string PanelPreview::KnownPanels() {
    return PanelNames::Known<MASTER_UI_PANEL>();
}

std::string PanelPreview::KnownLanguages() {
    std::string names;
    for (const std::string& language : Localization::Languages())
        names += (names.empty() ? "" : ", ") + language;
    return names;
}

bool PanelPreview::UseLanguage(const std::string& language) {
    // Refused before anything is switched, so a wrong name leaves the current language in place.
    if (!Localization::IsLanguage(language)) {
        Log::Error("Panel preview: there is no language '{}' (known: {})", language,
                   KnownLanguages());
        return false;
    }
    Localization::SetCurrentLanguage(language);
    return true;
}

bool PanelPreview::ShowOnLobby(Engine& engine, int stage, const Request& request) {
    // A preview sets the stage it shows; that must never reach the player's save: it plays on
    // scratch stores (the screenshot command's copy of the data folder, or fresh ones).
    if (!Prefs::IsScratch()) Prefs::OpenScratch();
    if (stage > 0) Prefs::Secure().SetInt(GameMgr::kStageKey, stage);
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered(MasterScene::kName)) RegisterGameScenes(scenes);
    scenes.LoadScene(MasterScene::kBuildIndex);
    engine.Tick(0.0f);
    HeadlessFrame::StepFor(engine, HeadlessRunner::kLobbySettleSeconds);
    return Show(engine, request);
}

bool PanelPreview::Show(Engine& engine, const Request& request) {
    MasterUIManager* ui = PanelController();
    LevelMgr* level = LevelMgr::InLevelScene();
    if (!ui || !level) {
        Log::Error("Panel preview: the master scene or its level did not come up");
        return false;
    }
    if (!request.language.empty() && !UseLanguage(request.language)) return false;
    const STAGE_CATEGORY kind = level->StageCategory();
    switch (request.panel) {
        case MASTER_UI_PANEL::CLEAR:
            if (kind == STAGE_CATEGORY::EPIC) {
                Log::Error(
                    "Panel preview: a night stage's clear is the ROULETTE panel; take a day or "
                    "sunset stage for CLEAR");
                return false;
            }
            ToppleTheEnemies();
            ui->SetClearUI(RewardOf(*level, request.reward));
            break;
        case MASTER_UI_PANEL::ROULETTE:
            // A night stage reaches the wheel through its clear, as in play.
            if (kind == STAGE_CATEGORY::EPIC) {
                ToppleTheEnemies();
                ui->SetClearUI(RewardOf(*level, request.reward));
            } else {
                ui->ChangePanel(MASTER_UI_PANEL::ROULETTE);
            }
            break;
        case MASTER_UI_PANEL::SKIN:
            ui->ToSkinPanel(true);
            break;
        case MASTER_UI_PANEL::MAIN_LOBBY:
            if (ui->CurrentPanel() != MASTER_UI_PANEL::MAIN_LOBBY)
                ui->ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
            break;
        default:
            ui->ChangePanel(request.panel);
            break;
    }
    HeadlessFrame::StepFor(engine, kShowSeconds);
    if (ui->CurrentPanel() != request.panel) {
        Log::Error("Panel preview: {} was asked for but {} is shown", ToString(request.panel),
                   ToString(ui->CurrentPanel()));
        return false;
    }
    return true;
}

}  // namespace sc
