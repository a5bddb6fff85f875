#include "headless/stage_preview.h"

#include <cmath>
#include <memory>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "flow/master_manager.h"
#include "gameplay/stage_stats.h"
#include "headless/guard_bot.h"
#include "headless/headless_runner.h"
#include "headless/player_bot.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "stage/level_mgr.h"
#include "ui/ui_ingame_panel.h"

namespace sc {

namespace {

// The knight's start animation raises the shield before play answers the button.
constexpr float kReadySeconds = 1.2f;

// The first stages' tutorial card stops the game until it is confirmed; a preview of play
// confirms it as soon as it is up, without waiting for its button.
void ConfirmTutorialCard() {
    UIIngamePanel* hud = FindObjectOfType<UIIngamePanel>();
    if (!hud || !hud->m_objTutorial) return;
    Transform* card = hud->m_objTutorial->GetChild(TutorialChildren::kCard);
    if (hud->m_objTutorial->GetGameObject().ActiveInHierarchy() && card &&
        card->GetGameObject().ActiveSelf() && Time::Scale() < 1.0f)
        hud->ConfirmTutorial();
}

// A timed preview gives up after this much real time beyond the asked play time, for a game
// that stays paused.
constexpr float kTimedSlackSeconds = 60.0f;
// Slow motion runs at a quarter of the speed at its slowest.
constexpr float kSlowestPlaySpeed = 0.25f;

double gPlayStart = 0.0;

MasterManager* Master() {
    GameObject* object = GameObject::Find("MasterManager");
    return object ? object->GetComponent<MasterManager>() : nullptr;
}

}  // namespace

bool StagePreview::Play(Engine& engine, const Script& script) {
    // A preview sets the stage it shows; that must never reach the player's save: it plays on
    // scratch stores (the screenshot command's copy of the data folder, or fresh ones).
    if (!Prefs::IsScratch()) Prefs::OpenScratch();
    Prefs::Secure().SetInt(GameMgr::kStageKey, script.stage);
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered(MasterScene::kName)) RegisterGameScenes(scenes);
    scenes.LoadScene(MasterScene::kBuildIndex);
    engine.Tick(0.0f);
    HeadlessFrame::StepFor(engine, HeadlessRunner::kLobbySettleSeconds);
    MasterManager* master = Master();
    if (!master || !LevelMgr::InLevelScene()) {
        Log::Error("Stage preview: the master scene or its level did not come up");
        return false;
    }
    const double readyAt = Time::UnscaledSeconds() + kReadySeconds;
    const double letGoAt = script.letGo ? readyAt + script.climbSeconds : 1e30;
    const bool timed = script.playSeconds >= 0.0f;
    const bool bot = timed && script.bot;
    const bool untilKill = script.guardUntilFirstKill;
    auto careful = script.carefulPlayer ? std::make_shared<PlayerBot>() : nullptr;
    StageStats::Current().Reset();
    engine.GetSystem<InputSystem>().AddSource(std::make_unique<ProgramInputSource>(
        [readyAt, letGoAt, bot, untilKill, careful](ProgramInputSource& input, double now) {
            const bool guarding = !untilKill || StageStats::Current().kills == 0;
            if (bot && careful)
                input.SetKeyHeld(Key::Space, now >= readyAt && careful->WantsToClimb(now));
            else if (bot)
                input.SetKeyHeld(Key::Space,
                                 now >= readyAt && !(guarding && GuardBot::ShotIsClose()));
            else
                input.SetKeyHeld(Key::Space, now >= readyAt && now < letGoAt);
        }));
    gPlayStart = Time::Seconds();
    master->GameStart();
    if (timed) return PlayFor(engine, script.playSeconds);
    const int frames = static_cast<int>(std::lround(
        (kReadySeconds + script.climbSeconds + script.guardSeconds) / HeadlessFrame::kSeconds));
    for (int i = 0; i < frames; ++i) {
        engine.Tick(HeadlessFrame::kSeconds);
        ConfirmTutorialCard();
    }
    return true;
}

bool StagePreview::PlayFor(Engine& engine, float seconds) {
    const double giveUpAt =
        Time::UnscaledSeconds() + seconds / kSlowestPlaySpeed + kTimedSlackSeconds;
    while (PlayedSeconds() + 0.5 * HeadlessFrame::kSeconds * Time::Scale() < seconds) {
        if (Time::UnscaledSeconds() > giveUpAt) {
            Log::Error("Stage preview: play did not reach {:.2f} s (stopped at {:.2f} s)", seconds,
                       PlayedSeconds());
            return false;
        }
        engine.Tick(HeadlessFrame::kSeconds);
        ConfirmTutorialCard();
    }
    return true;
}

double StagePreview::PlayedSeconds() {
    return Time::Seconds() - gPlayStart;
}

Player* StagePreview::Knight() {
    MasterManager* master = Master();
    return master ? master->GetPlayer() : nullptr;
}

}  // namespace sc
