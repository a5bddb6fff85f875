/*
 * Drives the engine frame by frame, with scripted input, from loading the master scene to a chosen
 * moment of play. Play stores the stage number, loads the scene, lets the lobby run, and checks
 * that the manager and the level exist; only then does it add a held-key input source and start
 * the game. The remaining frames are ticked at a fixed step until the script's time is used up,
 * and the engine is left at that moment.
 */
#include "scenes/stage_preview.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "flow/game_mgr.h"
#include "flow/master_manager.h"
#include "flow/tolvek_utils.h"
#include "scenes/scene_registry.h"
#include "ui/ui_ingame_panel.h"

namespace sc {

namespace {

constexpr int kMasterBuildIndex = 1;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLobbySeconds = 1.0f;
// The knight's start animation raises the shield before play answers the button.
constexpr float kReadySeconds = 1.2f;

// Rounds to whole frames rather than cutting off, so 1.0 s gives 60 ticks even if the float
// quotient falls just below 60.
void StepFor(Engine& engine, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}

// The first stages' tutorial card stops the game until it is confirmed; a preview of play
// confirms it as soon as it is up, without waiting for its button.
void ConfirmTutorialCard() {
    UIIngamePanel* hud = FindObjectOfType<UIIngamePanel>();
    if (!hud || !hud->m_objTutorial) return;
    // The card is the third child of the tutorial object, so the order of its children matters
    // here.
    Transform* card = hud->m_objTutorial->GetChild(2);
    if (hud->m_objTutorial->GetGameObject().ActiveInHierarchy() && card &&
        card->GetGameObject().ActiveSelf() && Time::Scale() < 1.0f)
        hud->ConfirmTutorial();
}

MasterManager* Master() {
    GameObject* object = GameObject::Find("MasterManager");
    return object ? object->GetComponent<MasterManager>() : nullptr;
}

}  // namespace

bool StagePreview::Play(Engine& engine, const Script& script) {
    if (!Prefs::IsOpen()) Prefs::Open(DataPaths::DataDir());
    Prefs::Secure().SetInt(GameMgr::kStageKey, script.stage);
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered("Master")) RegisterGameScenes(scenes);
    scenes.LoadScene(kMasterBuildIndex);
    engine.Tick(0.0f);
    StepFor(engine, kLobbySeconds);
    MasterManager* master = Master();
    if (!master || !TolvekUtils::GetLevelMgr()) {
        Log::Error("Stage preview: the master scene or its level did not come up");
        return false;
    }
    const double readyAt = Time::UnscaledSeconds() + kReadySeconds;
    // With letGo false the release time is 1e30, which the clock does not reach, so the key stays
    // held.
    const double letGoAt = script.letGo ? readyAt + script.climbSeconds : 1e30;
    engine.GetSystem<InputSystem>().AddSource(std::make_unique<ProgramInputSource>(
        [readyAt, letGoAt](ProgramInputSource& input, double now) {
            input.SetKeyHeld(Key::Space, now >= readyAt && now < letGoAt);
        }));
    master->GameStart();
    // With the default script this is 1.2 + 1.5 + 0.6 = 3.3 s, or 198 ticks, with the key down
    // from about 1.2 s to 2.7 s.
    const int frames = static_cast<int>(
        std::lround((kReadySeconds + script.climbSeconds + script.guardSeconds) / kFrame));
    for (int i = 0; i < frames; ++i) {
        engine.Tick(kFrame);
        ConfirmTutorialCard();
    }
    return true;
}

Player* StagePreview::Knight() {
    MasterManager* master = Master();
    return master ? master->GetPlayer() : nullptr;
}

}  // namespace sc
