/*
 * Drives one run of a stage: start, death, revive or clear, and the way back to the lobby, by
 * telling the player, the UI, the camera, the sound and the level scene what comes next. Objects
 * are looked up by name once in Start and the level is reached by broadcast messages, so a missing
 * piece is mostly skipped or logged. m_bLobby gates GameStart: a start lowers it, and a revive or
 * the finished return raises it again. m_bCleared carries the outcome to ReturnLobbyRoutine, which
 * advances the stage only when it is set. Delayed steps run as named routines, so a later call can
 * stop or detect them by name.
 */
#include "flow/master_manager.h"

#include "common/editor_preview.h"
#include "common/game_mgr.h"
#include "common/play_camera.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/localization.h"
#include "engine/tween/tweens.h"
#include "flow/master_ui_manager.h"
#include "gameplay/main_cam.h"
#include "gameplay/player.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_generator.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"
#include "stage/level_mgr.h"
#include "ui/skin_manager.h"
#include "ui/ui_ingame_panel.h"

namespace sc {

namespace {

// Child positions under the level scene's root, so the order of those children matters. Trap
// messages go to the first, attack messages to the second.
constexpr int kCastleContainer = 0;
constexpr int kEnemiesContainer = 1;

// Gives nullptr both when the object is missing and when it lacks the component, with the same log
// line for either. Users of the stored results therefore test them again.
template <typename T>
T* FindOn(const char* objectName) {
    GameObject* object = GameObject::Find(objectName);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) Log::Error("MasterManager: no \"{}\" with its component", objectName);
    return component;
}

void PlaySound(const char* name, float volume) {
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound(name, volume);
}

CameraController2D* MainController() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetGameObject().GetComponent<CameraController2D>() : nullptr;
}

}  // namespace

void MasterManager::Start() {
    m_player = FindOn<Player>("Player");
    m_lvlGenerator = FindOn<LevelGenerator>("LevelGenerator");
    m_assetBundleMgr = AssetBundleManager::getInstance();
    m_UIManager = FindOn<MasterUIManager>("UI");
    // Opens the gate for the first GameStart.
    m_bLobby = true;
    if (SoundManager* sound = SoundManager::getInstance()) {
        GameObject* sfx = GameObject::Find("SFX");
        AudioSource* source = sfx ? sfx->GetComponent<AudioSource>() : nullptr;
        if (!source) Log::Warn("MasterManager: no \"SFX\" audio source for the effects");
        sound->SetSFXSource(source);
    }
    if (SkinManager* skins = SkinManager::getInstance()) skins->RefreshSkin();
}

MainCam* MasterManager::MainCamera() {
    Camera* camera = Camera::Main();
    MainCam* mainCam = camera ? camera->GetGameObject().GetComponent<MainCam>() : nullptr;
    if (!mainCam) Log::Warn("MasterManager: the main camera has no MainCam");
    return mainCam;
}

// The root needs at least idx + 1 children. With a single child the castle is found (1 <= 0 is
// false), but the enemies are not (1 <= 1), which logs an error and returns nullptr.
Transform* MasterManager::LevelContainer(int idx) {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    if (!root || root->ChildCount() <= idx) {
        Log::Error("MasterManager: the level scene has no {} container",
                   idx == kCastleContainer ? "\"Castle\"" : "\"Enemies\"");
        return nullptr;
    }
    return root->GetChild(idx);
}

// bArg counts only when bHasArg is true; otherwise the message goes out with an empty argument.
// With no container the message is dropped, even when a receiver is required, and LevelContainer
// has already logged it.
void MasterManager::SendToLevel(int idx, const char* message, bool bArg, bool bHasArg,
                                bool bRequireReceiver) {
    Transform* container = LevelContainer(idx);
    if (!container) return;
    const SendOptions options =
        bRequireReceiver ? SendOptions::RequireReceiver : SendOptions::DontRequireReceiver;
    container->GetGameObject().BroadcastMessage(message, bHasArg ? MessageArg(bArg) : MessageArg(),
                                                options);
}

void MasterManager::DespawnProjectiles() {
    if (GameObject* projectiles = GameObject::Find("Projectiles"))
        projectiles->BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
    else
        Log::Warn("MasterManager: no \"Projectiles\" to clear");
}

// The editor's preview shows no game panel: the editor says how the run ended.
void MasterManager::TellTheEditorPreview(bool bCleared) {
    if (GameObject* editor = GameObject::Find(EditorPreview::kEditorCanvas))
        editor->SendMessage(EditorPreview::kRunEndedMessage, MessageArg(bCleared),
                            SendOptions::DontRequireReceiver);
}

// Also false when no scene is active. GameOver and Clear then report to the editor preview instead
// of changing panels or paying a reward.
bool MasterManager::MasterIsActive() {
    Scene* active = Scenes().GetActiveScene();
    return active && active->Name() == SceneNames::kMaster;
}

void MasterManager::GameStart() {
    // Ignores presses during a run. OnReviveVideo raises the flag too, so a revived run can pass
    // here again.
    if (!m_bLobby) return;
    // A tower of no sections (assets without levels) would be cleared at once and the stored
    // stage advanced for nothing played.
    if (const LevelMgr* level = LevelMgr::InLevelScene(); level && level->EnemyCount() == 0) {
        Log::Error("MasterManager: the stage has no sections (no levels were loaded); not started");
        return;
    }
    m_bLobby = false;
    if (Player* player = m_player.Get()) player->GameStart(false);
    if (MasterUIManager* ui = m_UIManager.Get()) ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    if (Camera* camera = Camera::Main()) {
        // The tween outlives this call, so it holds a handle instead of the pointer. Once the
        // camera is gone, the getter answers with the target size and the setter does nothing.
        Handle<Camera> cam(camera);
        Tweens::ToFloat([cam] { return cam ? cam->orthographicSize : PlayCamera::kOrthoSize; },
                        [cam](const float& size) {
                            if (cam) cam->orthographicSize = size;
                        },
                        PlayCamera::kOrthoSize, kZoomSeconds)
            .SetEase(Ease::InOutSine)
            .SetLink(camera->GetGameObject());
    }
    if (SoundManager* sound = SoundManager::getInstance()) {
        sound->BGM_Fade(false);
        sound->PlaySound("start", 1.0f);
    }
    // Ends an earlier start still waiting under this name, so that only the new one goes on to
    // send AttackStart.
    StopRoutine(kGameStartRoutine);
    StartRoutine(kGameStartRoutine, GameStartRoutine());
}

// The traps are armed right after the delay, while the enemies may wait longer for the lesson
// card. ReturnLobby can stop the routine at either wait.
Routine MasterManager::GameStartRoutine() {
    co_await WaitForSeconds(kAttackDelaySeconds);
    ShowInsetCamera(true);
    if (MainCam* mainCam = MainCamera()) mainCam->StartMergeCam();
    if (CameraController2D* controller = MainController())
        controller->offsetY = PlayCamera::kOffsetY;
    SendToLevel(kCastleContainer, "ActiveTrap", true, true, false);
    // The hold lesson teaches a climb without the shield: its card holds the attack back until
    // it is dismissed, and the archer then keeps the level's rhythm from his first shot on.
    // A retry of the lesson's stage, its card passed, keeps that gentle opening too.
    const bool bHoldLesson = LessonHoldsTheAttack();
    // The answer was taken before the wait because the condition no longer holds afterwards;
    // asking again below would lose the pattern opening.
    if (bHoldLesson) co_await WaitUntil([this] { return !LessonHoldsTheAttack(); });
    const UIIngamePanel* hud = Hud();
    const bool bPatternOpening = bHoldLesson || (hud && hud->OpensWithThePattern());
    // A pattern opening sends an explicit false; any other opening sends no argument at all, and
    // the true passed as bArg is then ignored.
    SendToLevel(kEnemiesContainer, "AttackStart", !bPatternOpening, bPatternOpening, true);
}

UIIngamePanel* MasterManager::Hud() const {
    MasterUIManager* ui = m_UIManager.Get();
    Transform* panel = ui ? ui->m_UI_InGame : nullptr;
    return panel ? panel->GetGameObject().GetComponent<UIIngamePanel>() : nullptr;
}

// Without a HUD nothing is held back, so the wait in GameStartRoutine also ends if the panel goes
// away.
bool MasterManager::LessonHoldsTheAttack() const {
    const UIIngamePanel* hud = Hud();
    return hud && hud->HoldsTheAttack();
}

void MasterManager::ShowInsetCamera(bool bShow) {
    if (MainCam* mainCam = MainCamera()) mainCam->ShowInset(bShow);
}

// Death and the end of the attack apply on any panel, but the outcome and the next panel are
// decided only from IN_GAME, so a call on another panel cannot replace the one showing.
void MasterManager::GameOver() {
    PlaySound("dead", 1.0f);
    Player* player = m_player.Get();
    if (player) player->Dead();
    // The stage goes quiet under the panel that follows: nothing more is fired at the body.
    SendToLevel(kEnemiesContainer, "StopAttack", false, false, false);
    MasterUIManager* ui = m_UIManager.Get();
    if (!ui || ui->CurrentPanel() != MASTER_UI_PANEL::IN_GAME) return;
    if (!MasterIsActive()) {
        TellTheEditorPreview(false);
        return;
    }
    m_bCleared = false;
    // A revive is offered once per run and only after a kill: dying with no kill, or after a
    // revive, leads straight to GAMEOVER.
    const bool canRevive = player && player->IsKilledAtLeastOneEnemy() && !player->IsRevived();
    ui->ChangePanel(canRevive ? MASTER_UI_PANEL::REVIVE : MASTER_UI_PANEL::GAMEOVER);
}

void MasterManager::Revive() {
    if (m_bReviveVideoPending) return;
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    if (!bridge) {
        Log::Error("MasterManager: no services bridge for the revive video");
        return;
    }
    Handle<MasterManager> self(this);
    // The return value becomes the pending flag, so a video that could not be shown leaves the
    // next press free to try again. Only Complete revives; the handle covers a manager destroyed
    // before the answer comes.
    m_bReviveVideoPending = bridge->ShowVideo([self](RewardAdResult result) {
        MasterManager* master = self.Get();
        if (!master) return;
        master->m_bReviveVideoPending = false;
        if (result == RewardAdResult::Complete) master->OnReviveVideo();
    });
}

void MasterManager::OnReviveVideo() {
    MasterUIManager* ui = m_UIManager.Get();
    // With no UI, END stands in and fails the check below, so ui is known to be set when the panel
    // is changed further down.
    const MASTER_UI_PANEL panel = ui ? ui->CurrentPanel() : MASTER_UI_PANEL::END;
    // The countdown keeps running while the video plays; a video watched to its end still
    // revives when the offer ran out meanwhile, but not once the run has left the stage.
    if (panel != MASTER_UI_PANEL::REVIVE && panel != MASTER_UI_PANEL::GAMEOVER) {
        Log::Warn("MasterManager: the revive video ended on panel {}; no revive", ToString(panel));
        return;
    }
    m_bLobby = true;
    // The stage is quieted before the player revives: attack stopped, traps switched off and
    // repaired, projectiles removed. In another order the knight could come back among shots still
    // in flight.
    SendToLevel(kEnemiesContainer, "StopAttack", false, false, true);
    SendToLevel(kCastleContainer, "ActiveTrap", false, true, false);
    SendToLevel(kCastleContainer, "RepairTrap", false, false, false);
    DespawnProjectiles();
    if (Player* player = m_player.Get()) player->Revive();
    ui->ChangePanel(MASTER_UI_PANEL::REVIVE_AWAIT);
    if (Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance())
        bridge->LogEvent("WatchVideo_Revive");
}

void MasterManager::Clear() {
    if (Player* player = m_player.Get()) player->Clear();
    if (!MasterIsActive()) {
        TellTheEditorPreview(true);
        return;
    }
    // Only records the outcome; the stage advances later, in ReturnLobbyRoutine.
    m_bCleared = true;
    LevelMgr* level = LevelMgr::InLevelScene();
    if (!level) Log::Error("MasterManager: a clear without a level scene pays nothing");
    const int sections = level ? level->EnemyCount() : 0;
    const int reward = RewardFor(sections, Random::Shared().Range(kRewardMin, kRewardMaxExclusive));
    PlaySound("victory", 0.8f);
    PlaySound("highscore", 1.0f);
    if (MasterUIManager* ui = m_UIManager.Get()) ui->SetClearUI(reward);
    ++m_iClearCount;
    // Asks on every clear from this count on, not just once. The count is raised first, so the
    // current clear is included.
    if (m_iClearCount >= kRatingFromClear) RequestStarRate();
}

void MasterManager::RequestStarRate() {
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    if (!bridge) return;
    bridge->OpenStarRate(
        Localization::Translate("Rate_Title"), Localization::Translate("Rate_Message"),
        Localization::Translate("Rate_LowRate"), Localization::Translate("Rate_HighRate"),
        Localization::Translate("Rate_Postpone"), Localization::Translate("Rate_Refuse"),
        Localization::Translate("Rate_Button"), Localization::Translate("Rate_Cancel"),
        Localization::Translate("Rate_Feedback"));
}

// The lobby panel shows at once, while the level is reloaded and the player reset only after
// kReturnSeconds.
void MasterManager::ReturnLobby() {
    // A second press while the return runs would advance the stage twice.
    if (IsRoutineRunning("ReturnLobbyRoutine")) return;
    // A start still waiting for its attack must not send it into the lobby.
    StopRoutine(kGameStartRoutine);
    if (MasterUIManager* ui = m_UIManager.Get()) ui->ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
    StartRoutine("ReturnLobbyRoutine", ReturnLobbyRoutine());
}

// Lowers m_bCleared first so that leaving a run cannot advance the stage. The level lives on
// during the return delay, so its attacks, traps and projectiles are stopped here and not left to
// the reload.
void MasterManager::AbandonRun() {
    if (IsRoutineRunning("ReturnLobbyRoutine")) return;
    m_bCleared = false;
    SendToLevel(kEnemiesContainer, "StopAttack", false, false, true);
    SendToLevel(kCastleContainer, "ActiveTrap", false, true, false);
    // A foothold reached just before would start the knight on the next section.
    if (LevelMgr* level = LevelMgr::InLevelScene()) level->StopRoutine("GetFootholdRoutine");
    DespawnProjectiles();
    ReturnLobby();
}

Routine MasterManager::ReturnLobbyRoutine() {
    co_await WaitForSeconds(kReturnSeconds);
    m_bLobby = true;
    if (MainCam* mainCam = MainCamera()) mainCam->StopMergeCam();
    ShowInsetCamera(false);
    if (SoundManager* sound = SoundManager::getInstance()) sound->BGM_Fade(true);
    // The stage advances before the reload, so the level scene is reloaded with the new stage
    // already in place. After a game over or an abandoned run the stage stays as it was.
    if (m_bCleared)
        if (GameMgr* game = GameMgr::getInstance()) game->NextStage();
    if (LevelGenerator* generator = m_lvlGenerator.Get()) generator->ReloadLevelScene();
    // GameOver and Clear leave projectiles alone, so shots from those runs are cleared here,
    // before the player is reset.
    DespawnProjectiles();
    if (Player* player = m_player.Get()) player->Reset();
}

void MasterManager::ToOccupyScene() {
    // Loaded in place of every scene, the occupy map would close the editor and lose its level.
    if (TolvekUtils::IsSceneLoaded(SceneNames::kMapTool)) {
        Log::Info("MasterManager: the level editor's preview does not leave for the occupy map");
        return;
    }
    // Checked before loading, so a build without the scene logs an error and stays where it is.
    if (!Scenes().IsRegistered(SceneNames::kOccupy)) {
        Log::Error("MasterManager: the scene \"Occupy\" is not in the build");
        return;
    }
    Scenes().LoadScene(SceneNames::kOccupy, LoadSceneMode::Single);
}

void MasterManager::UIButtonSound(bool bBack) {
    PlaySound(bBack ? "button_back" : "button_click", 1.0f);
}

}  // namespace sc
