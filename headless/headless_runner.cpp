/*
 * Plays one stage from boot to its end by ticking an engine in fixed steps, and gathers the
 * outcome in a Result that can be printed as JSON. Run builds a StageRun, whose Play boots to the
 * lobby, rebuilds the tower if levels were given, adds a source of input and steps until a panel
 * or a limit ends play. The input runs inside the engine's tick and may fill an InputRecord, which
 * is written out once play is over. ReadRecordHeader gets the seed and stage back from such a
 * file.
 */
#include "headless/headless_runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "common/game_mgr.h"
#include "common/tolvek_utils.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/stage_stats.h"
#include "headless/guard_bot.h"
#include "headless/person_sight.h"
#include "headless/player_bot.h"
#include "headless/timed_input_source.h"
#include "levels/level_catalogue_preload.h"
#include "levels/level_data_mgr.h"
#include "levels/level_generator.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/splash_scene_builder.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "services/kit/system_browser.h"
#include "stage/level_mgr.h"
#include "ui/ui_ingame_panel.h"
#include "ui/ui_roulette.h"

namespace sc {

namespace {

// Longest wait for the master scene to appear, and again for the level scene to be rebuilt from
// given levels. Counted in the engine's unscaled time, not on the wall clock.
constexpr float kBootTimeoutSeconds = 15.0f;
// Longest wait for the lobby after a clear or a game over. Running out of it does not change the
// run's result.
constexpr float kReturnTimeoutSeconds = 10.0f;
// How long the revive offer stands before it is taken.
constexpr float kReviveDecisionSeconds = 0.6f;
// A player reads a tutorial card for a moment before confirming it.
constexpr float kCardReadingSeconds = 0.5f;
// Has to cover the whole spin, together with a video that may come before it.
constexpr float kRouletteSpinTimeoutSeconds = 20.0f;
// Long enough for an ad to load and play to its end.
constexpr float kVideoClaimPatienceSeconds = 8.0f;

// The Space key's changes, in the script format, with times from the start of play.
class InputRecord {
  public:
    // Writes a line only when the key changes, so 300 frames of holding make one keydown. The
    // record begins with the key up, and a release on the first frame therefore writes nothing.
    void Note(double t, bool held) {
        if (held == held_) return;
        held_ = held;
        Line(t, held ? "keydown space" : "keyup space");
    }
    // Six decimals: the replay's slack of a microsecond keeps every event on its frame.
    void Line(double t, const char* what) {
        // The longest event text has 13 characters; with the space, the decimals and the line's
        // end that leaves 41 characters for the whole seconds. snprintf would cut anything longer.
        char line[64];
        std::snprintf(line, sizeof line, "%.6f %s\n", t, what);
        lines_ += line;
    }
    // Empty when every byte reached the file; else why not.
    std::string Write(const std::string& file, std::uint64_t seed, int stage) const {
        // ReadRecordHeader looks for the words seed and stage on the leading # lines, so those two
        // words must stay the same in both places.
        return FileWriter::Write(
            file, fmt::format("# shieldclimb sim record\n# seed {}\n# stage {}\n{}", seed, stage,
                              lines_));
    }

  private:
    bool held_ = false;
    std::string lines_;
};

// Bot input on the Space key, so that no UI element under a pointer can take the press.
std::unique_ptr<InputSource> MakeBot(const HeadlessRunner::Options& options, double t0,
                                     std::shared_ptr<InputRecord> record) {
    // Copied out of the options, because the lambda below outlives this call and must not keep a
    // reference to them.
    const HeadlessRunner::InputMode mode = options.inputMode;
    const float tapHz = options.tapHz;
    // Shared rather than unique, so that the lambda can be copied and a copy goes on with the same
    // bot and its state. Person differs from PlayerBot just in the sight it is given.
    auto careful =
        mode == HeadlessRunner::InputMode::Person
            ? std::make_shared<PlayerBot>(std::make_unique<PersonSight>(PersonSight::Reflexes{
                  options.reactionSeconds, options.jitterSeconds, options.seed}))
            : std::make_shared<PlayerBot>();
    return std::make_unique<ProgramInputSource>(
        [mode, tapHz, t0, careful, record](ProgramInputSource& input, double now) {
            // The record counts from the start of play: with t0 at 12, a frame at 12.5 is noted as
            // 0.5.
            const double t = now - t0;
            // Sets the key and notes it in one place, so that the record cannot differ from what
            // the game was given.
            const auto hold = [&](bool held) {
                input.SetKeyHeld(Key::Space, held);
                if (record) record->Note(t, held);
            };
            switch (mode) {
                case HeadlessRunner::InputMode::PlayerBot:
                case HeadlessRunner::InputMode::Person:
                    hold(careful->WantsToClimb(now));
                    break;
                case HeadlessRunner::InputMode::Hold:
                    hold(true);
                    break;
                case HeadlessRunner::InputMode::Bot:
                    hold(!GuardBot::ShotIsClose());
                    break;
                case HeadlessRunner::InputMode::BotUntilKill:
                    // Guards until the first kill, then climbs regardless, so that a death
                    // after a kill (and its revive offer) can happen.
                    hold(StageStats::Current().kills > 0 || !GuardBot::ShotIsClose());
                    break;
                case HeadlessRunner::InputMode::Tap: {
                    // Held for the first half of each period.
                    const double phase = std::fmod(t * tapHz, 1.0);
                    // At 2 taps per second and t = 1.3 the product is 2.6 and the phase 0.6, so
                    // the key is up. It goes down again at t = 1.5, where the phase is back at 0.
                    hold(phase < 0.5);
                    break;
                }
                // Release ends up here and keeps the key up. Script does not come this way, since
                // StartPlay hands it to MakeScript.
                default:
                    hold(false);
                    break;
            }
        });
}

// Script times count from the start of play, so t0 is added to bring them onto the engine's clock:
// an event at 1.5 with t0 at 12 fires at 13.5. The record is filled here, up front, and so also
// holds events that lie beyond the end of play.
std::unique_ptr<InputSource> MakeScript(const std::string& file, double t0,
                                        const std::shared_ptr<InputRecord>& record) {
    ScriptedInputSource script = ScriptedInputSource::FromFile(file);
    std::vector<ScriptedInputSource::TimedEvent> shifted = script.Events();
    using Type = InputEvent::Type;
    for (auto& e : shifted) {
        // Must come before the shift below, as the record keeps times from the start of play.
        // Space and pointer 0 are noted; other keys and pointers are still played but leave no
        // line.
        if (record) {
            const Type type = e.event.type;
            if ((type == Type::KeyDown || type == Type::KeyUp) && e.event.key == Key::Space)
                record->Note(e.time, type == Type::KeyDown);
            else if ((type == Type::PointerDown || type == Type::PointerUp) && e.event.id == 0)
                record->Line(e.time, type == Type::PointerDown ? "press" : "release");
        }
        e.time += t0;
    }
    return std::make_unique<ScriptedInputSource>(std::move(shifted));
}

using WallClock = std::chrono::steady_clock;

// Uses the steady clock, so setting the system's time during a run does not disturb the
// measurement.
double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

}  // namespace

// Takes the value at the index fraction × (count − 1), rounded down, without averaging neighbours:
// for 10 values and 0.99 that is 8.91, so index 8, the ninth smallest. The fraction must lie
// between 0 and 1. The values come in as a copy because nth_element reorders them, and callers
// still need theirs in tick order.
double HeadlessRunner::Percentile(std::vector<float> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

namespace {

// One run of one stage, with the engine and all that is measured about it. Play is for a single
// call: it moves the measurements into the result, and the counters are not set back. The pointers
// master_ and ui_ may be used only after ReachLobby has returned true.
class StageRun {
  public:
    explicit StageRun(const HeadlessRunner::Options& options)
        : options_(options), started_(WallClock::now()), engine_(options.seed) {}

    // The order matters: StartPlay needs the manager that ReachLobby found and the level that
    // BuildGivenLevels may have replaced. When either of those two fails, the result goes back at
    // once as an error, without kills, coins or save state filled in.
    HeadlessRunner::Result Play() {
        Prepare();
        if (!ReachLobby()) return result_;
        if (!options_.levels.empty() && !BuildGivenLevels()) return result_;
        StartPlay();
        result_.bootSeconds = SecondsSince(started_);
        // One entry for each frame of the game time asked for, plus some spare. This is no limit:
        // when slow motion stretches play over more frames, the vectors simply grow.
        const auto frames = static_cast<std::size_t>(options_.maxSeconds / options_.frameSeconds);
        playTicks_.reserve(frames + 64);
        playInputs_.reserve(frames + 64);
        playTickAllocations_.reserve(frames + 64);
        playTickInputAllocations_.reserve(frames + 64);
        // Keeps the boot and the return to the lobby out of the tick figures. Claiming a reward
        // and spinning the roulette happen within PlayUntilTheEnd, so their ticks do count.
        timingPlay_ = true;
        PlayUntilTheEnd();
        timingPlay_ = false;
        SummarizePlayTicks();
        FinishAtTheLobby();
        return result_;
    }

  private:
    // The data folder is set before Prefs opens there, and the stage is stored before it is read
    // back, since both the seed and the read-ahead depend on it.
    void Prepare() {
        Application::ResetQuitting();
        if (!options_.dataDir.empty()) DataPaths::SetDataDir(options_.dataDir);
        Prefs::Open(DataPaths::DataDir());
        if (options_.stage > 0) Prefs::Secure().SetInt(GameMgr::kStageKey, options_.stage);
        // Without a stage in the options the stored one is played, and an empty store starts at
        // stage 1.
        const int stage = Prefs::Secure().GetInt(GameMgr::kStageKey, 1);
        // Replaces the plain seed the engine was built with. This has to happen before the scene
        // is loaded, so that whatever the scenes draw comes from the stage's own seed.
        if (options_.seedByStage)
            engine_.GetRandom().Seed(HeadlessRunner::StageSeed(options_.seed, stage));
        // Read while the services start and the scenes are built, which take as long.
        LevelDataMgr::ReadAheadFor(stage);
        SystemBrowser::SetLaunchEnabled(false);
        ServicesKit::Get().Configure(options_.ads, DataPaths::DataDir().string());
        RegisterGameScenes(engine_.Scenes());
        engine_.Scenes().LoadScene(options_.fromSplash ? SplashSceneBuilder::kBuildIndex
                                                       : MasterScene::kBuildIndex);
    }

    // The one place that advances the engine, so the frame count covers boot, play and lobby
    // alike. While play is timed it also keeps one entry per tick in each of four vectors, which
    // must stay equally long because they are matched by index.
    void Step() {
        if (!timingPlay_) {
            engine_.Tick(options_.frameSeconds);
            ++result_.frames;
            return;
        }
        const WallClock::time_point start = WallClock::now();
        const double inputBefore = inputSeconds_;
        engine_.Tick(options_.frameSeconds);
        playTicks_.push_back(static_cast<float>(SecondsSince(start) * 1e6));
        // TimedInputSource adds to inputSeconds_ during the tick, so the difference is this tick's
        // share: 0.002000 s before and 0.002150 s after give 150 microseconds.
        playInputs_.push_back(static_cast<float>((inputSeconds_ - inputBefore) * 1e6));
        playTickAllocations_.push_back(static_cast<std::uint32_t>(engine_.LastFrameAllocations()));
        playAllocations_ += engine_.LastFrameAllocations();
        const std::uint64_t input = engine_.GetSystem<InputSystem>().LastPollAllocations();
        playTickInputAllocations_.push_back(static_cast<std::uint32_t>(input));
        playInputAllocations_ += input;
        ++result_.frames;
    }

    // Turns the entries of the play ticks into percentiles and averages. With no play tick it
    // leaves the result's figures as they were, which also avoids a division by zero.
    void SummarizePlayTicks() {
        if (playTicks_.empty()) return;
        result_.tickP50Us = HeadlessRunner::Percentile(playTicks_, 0.50);
        result_.tickP99Us = HeadlessRunner::Percentile(playTicks_, 0.99);
        result_.inputP50Us = HeadlessRunner::Percentile(playInputs_, 0.50);
        result_.inputP99Us = HeadlessRunner::Percentile(playInputs_, 0.99);
        // The input is taken off tick by tick, because subtracting one percentile from another
        // could mix two different ticks. Ticks of 100 and 300 with inputs of 10 and 250 give 90
        // and 50: the slowest tick is not the one with the most game work.
        std::vector<float> game(playTicks_.size());
        for (std::size_t i = 0; i < game.size(); ++i) game[i] = playTicks_[i] - playInputs_[i];
        result_.gameTickP50Us = HeadlessRunner::Percentile(game, 0.50);
        result_.gameTickP99Us = HeadlessRunner::Percentile(game, 0.99);
        result_.allocationsPerFrame =
            static_cast<double>(playAllocations_) / static_cast<double>(playTicks_.size());
        result_.inputAllocationsPerFrame =
            static_cast<double>(playInputAllocations_) / static_cast<double>(playTicks_.size());
        // Moved out last, since the sums above still read these vectors and their sizes.
        result_.playTickMicros = std::move(playTicks_);
        result_.playTickAllocations = std::move(playTickAllocations_);
        result_.playTickInputAllocations = std::move(playTickInputAllocations_);
    }

    // Rounds to the nearest whole number of frames: 0.5 s at 0.02 s a frame is 25 steps, and less
    // than half a frame is none.
    void StepFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / options_.frameSeconds));
        for (int i = 0; i < frames; ++i) Step();
    }

    // Steps until the master scene stands and has settled, then fetches the manager and the UI,
    // which later methods use without checking. Running out of time is no error by itself; what
    // counts is whether the manager, the UI and the level are there afterwards.
    bool ReachLobby() {
        Step();
        const double bootDeadline = Time::UnscaledSeconds() + kBootTimeoutSeconds;
        while (!GameObject::Find("MasterManager") && Time::UnscaledSeconds() < bootDeadline) Step();
        // The objects are looked up again after settling, so the kept pointers belong to the scene
        // as it stands then and not to its first frame.
        StepFor(HeadlessRunner::kLobbySettleSeconds);
        GameObject* managerObject = GameObject::Find("MasterManager");
        master_ = managerObject ? managerObject->GetComponent<MasterManager>() : nullptr;
        GameObject* uiObject = GameObject::Find("UI");
        ui_ = uiObject ? uiObject->GetComponent<MasterUIManager>() : nullptr;
        if (!master_ || !ui_ || !LevelMgr::InLevelScene()) {
            Log::Error("sim: the master scene did not come up (manager, UI or level missing)");
            result_.result = "error";
            return false;
        }
        // Assets without levels (a wrong --assets-dir, an empty folder) build a tower of no
        // sections, which would "clear" at once and advance the stored stage.
        if (options_.levels.empty() && LevelMgr::InLevelScene()->EnemyCount() == 0) {
            Log::Error("sim: stage {} has no sections: the assets in {} hold no levels",
                       GameMgr::getInstance()->CurrentStage(), DataPaths::AssetsDir().string());
            result_.result = "error";
            return false;
        }
        return true;
    }

    // The given sections replace the stage's draw; the level scene is built again from them
    // as a return to the lobby would build it.
    bool BuildGivenLevels() {
        // Has to come before ReloadLevelScene, which builds the tower from the levels in force.
        LevelDataMgr::getInstance()->UseLevels(options_.levels);
        GameObject* generatorObject = GameObject::Find("LevelGenerator");
        LevelGenerator* generator =
            generatorObject ? generatorObject->GetComponent<LevelGenerator>() : nullptr;
        // A handle, not the pointer: the new LevelMgr may be made at the old one's address.
        const Handle<LevelMgr> old(LevelMgr::InLevelScene());
        if (!generator) {
            Log::Error("sim: the master scene has no LevelGenerator to build the given levels");
            result_.result = "error";
            return false;
        }
        generator->ReloadLevelScene();
        const double deadline = Time::UnscaledSeconds() + kBootTimeoutSeconds;
        // Done when a level is there, the old one is gone and the new one has as many enemies as
        // levels were given, one for each section. Without the check on the old level, a lobby
        // that happened to have the same count would pass before the rebuild.
        auto built = [&] {
            LevelMgr* level = LevelMgr::InLevelScene();
            return level && !old && level->EnemyCount() == static_cast<int>(options_.levels.size());
        };
        while (!built() && Time::UnscaledSeconds() < deadline) Step();
        StepFor(HeadlessRunner::kLobbySettleSeconds);
        // Asked once more, because the loop also ends at its deadline and the scene has gone on
        // stepping since.
        if (!built()) {
            Log::Error("sim: the level scene was not built from the given levels");
            result_.result = "error";
            return false;
        }
        return true;
    }

    // Notes what is about to be played, sets the statistics to zero, attaches the player's input
    // and starts the game. The stage is read here because a clear may move the stored stage on
    // before the result is complete.
    void StartPlay() {
        LevelMgr* level = LevelMgr::InLevelScene();
        result_.stage = GameMgr::getInstance()->CurrentStage();
        result_.kind = std::string(ToString(level->StageCategory()));
        result_.sections = level->EnemyCount();
        StageStats::Current().Reset();
        // The bridge asked for the analytics answer on its first frame; having it before play
        // starts means which events are recorded never depends on thread timing.
        ServicesKit::Get().analytics.WaitForWorker();
        // Two clocks start together: game time measures how long play lasts, while unscaled time
        // drives the input, so that slow motion does not delay a key.
        playStart_ = Time::Seconds();
        const double t0 = Time::UnscaledSeconds();
        if (!options_.recordFile.empty()) record_ = std::make_shared<InputRecord>();
        std::unique_ptr<InputSource> player;
        // A bot passed in as a function takes precedence over inputMode.
        if (options_.bot)
            player = std::make_unique<ProgramInputSource>(
                [bot = options_.bot](ProgramInputSource& source, double now) {
                    source.SetKeyHeld(Key::Space, bot(now));
                });
        else if (options_.inputMode == HeadlessRunner::InputMode::Script)
            player = MakeScript(options_.inputFile, t0, record_);
        else
            player = MakeBot(options_, t0, record_);
        // The wrapper adds the time the input takes to inputSeconds_, which Step reads. It is
        // attached before GameStart so that the first frame of play already has a player.
        engine_.GetSystem<InputSystem>().AddSource(
            std::make_unique<TimedInputSource>(std::move(player), inputSeconds_));
        master_->GameStart();
    }

    // Game time since StartPlay. It can stand still while frames go on, which is why
    // PlayUntilTheEnd also counts frames.
    double PlaySeconds() const { return Time::Seconds() - playStart_; }

    // Steps one frame at a time and reacts to the panel the UI shows after it. A clear, a roulette
    // or a game over returns from inside the loop, and a revive offer is taken once unless the run
    // stops at the result.
    void PlayUntilTheEnd() {
        bool reviveAsked = false;
        double reviveSeen = -1.0;
        // Counted on top of the frames already spent on the boot: 900 of those and a limit of 1600
        // stop play at frame 2500.
        const std::int64_t frameLimit = result_.frames + HeadlessRunner::MaxPlayFrames(options_);
        while (PlaySeconds() < options_.maxSeconds) {
            if (result_.frames >= frameLimit) {
                Log::Warn("sim: play did not end within {} frames (game time stood at {:.2f} s)",
                          HeadlessRunner::MaxPlayFrames(options_), PlaySeconds());
                break;
            }
            Step();
            const MASTER_UI_PANEL panel = ui_->CurrentPanel();
            if (panel == MASTER_UI_PANEL::CLEAR || panel == MASTER_UI_PANEL::ROULETTE) {
                // Taken before Claim, whose own steps would otherwise be added to the time of the
                // clear.
                result_.simSeconds = PlaySeconds();
                if (options_.stopAtResult)
                    result_.result = "clear";
                else
                    Claim(panel);
                return;
            }
            // A proof counts the first death: a revive is not a clear of the tower.
            if (panel == MASTER_UI_PANEL::GAMEOVER ||
                (options_.stopAtResult && panel == MASTER_UI_PANEL::REVIVE)) {
                result_.result = "gameover";
                result_.simSeconds = PlaySeconds();
                if (!options_.stopAtResult) master_->ReturnLobby();
                return;
            }
            // The first sight of the offer just stores the time, and a later frame accepts it once
            // the delay has passed. The flag keeps Revive from being called again on the frames in
            // which the panel is still up.
            if (panel == MASTER_UI_PANEL::REVIVE && !reviveAsked) {
                // A player reads the offer for a moment before tapping it.
                if (reviveSeen < 0.0) reviveSeen = Time::UnscaledSeconds();
                if (Time::UnscaledSeconds() - reviveSeen >= kReviveDecisionSeconds) {
                    reviveAsked = true;
                    master_->Revive();
                }
            }
            // Play goes on only after another GameStart. Setting revived first makes this happen
            // once, however many frames the panel stays.
            if (panel == MASTER_UI_PANEL::REVIVE_AWAIT && !result_.revived) {
                result_.revived = true;
                master_->GameStart();
            }
            ConfirmTutorialCard();
        }
        // Reached when the game time is used up or the frame limit broke the loop; the other
        // endings have returned with their own result.
        result_.result = "timeout";
    }

    // The tutorial card of the first stages waits for its confirm button, as a player would.
    void ConfirmTutorialCard() {
        // Searched for only while the handle is empty, so that a frame of play does not normally
        // pay for a search through the objects.
        if (!hud_) hud_ = Handle<UIIngamePanel>(FindObjectOfType<UIIngamePanel>());
        UIIngamePanel* hud = hud_.Get();
        if (!hud || !hud->m_tutoConfirmBtn ||
            !hud->m_tutoConfirmBtn->GetGameObject().ActiveInHierarchy()) {
            // With no card showing the timer is cleared, so that the next card gets its full
            // reading time and not what was left of the last one.
            cardSeen_ = -1.0;
            return;
        }
        if (cardSeen_ < 0.0) cardSeen_ = Time::UnscaledSeconds();
        if (Time::UnscaledSeconds() - cardSeen_ < kCardReadingSeconds) return;
        hud->ConfirmTutorial();
        cardSeen_ = -1.0;
    }

    // Spins every spin the roulette allows (videos by the --ads mode), then leaves it.
    void PlayRoulette() {
        StepFor(1.0f);
        UIRoulette* roulette = FindObjectOfType<UIRoulette>();
        // Each round must use up a try or leave the loop; otherwise a roulette that refuses to
        // spin would hold the run here for good.
        while (roulette && !roulette->IsOver()) {
            const int before = roulette->TryCount();
            roulette->RouletteGo();
            const double deadline = Time::UnscaledSeconds() + kRouletteSpinTimeoutSeconds;
            // Waits for both signs of a finished spin: the count has changed and the wheel has
            // stopped. Looking at the wheel alone would end the wait at once if the spin has not
            // begun yet.
            while (Time::UnscaledSeconds() < deadline &&
                   (roulette->TryCount() == before || roulette->IsSpinning()))
                Step();
            if (roulette->TryCount() == before) break;  // no video, no spin
            StepFor(0.5f);
            // Fetched anew after the pause; if the roulette has gone by then, the null pointer
            // ends the loop.
            roulette = FindObjectOfType<UIRoulette>();
        }
    }

    // Collects the reward in the way its panel asks for. The amount is read before GetCoin, so it
    // is what the panel offered and not what was paid after a video.
    void Claim(MASTER_UI_PANEL panel) {
        result_.result = "clear";
        result_.reward = ui_->ClearReward();
        if (panel == MASTER_UI_PANEL::CLEAR) {
            videoAsked_ = Time::UnscaledSeconds();
            ui_->GetCoin(options_.claimVideo);
            if (options_.claimVideo) TakeTheSingleClaimIfTheVideoFails();
            return;
        }
        // The roulette pays its prizes; leaving it claims what the clear panel holds.
        PlayRoulette();
        ui_->GetCoin(false);
    }

    // A player whose video did not pay (skipped, never loaded, offline) takes the single claim
    // that the clear panel still offers.
    void TakeTheSingleClaimIfTheVideoFails() {
        // Ends in one of three ways: the clear panel goes away, so the claim was paid; the video
        // closes while the panel stays; or patience runs out. In the last two the single claim is
        // taken.
        const double deadline = Time::UnscaledSeconds() + kVideoClaimPatienceSeconds;
        while (Time::UnscaledSeconds() < deadline) {
            Step();
            if (ui_->CurrentPanel() != MASTER_UI_PANEL::CLEAR) return;
            // During the first second a video that is not running may just not have started, so
            // that is not yet taken as a sign that it has closed.
            if (Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
                bridge && !bridge->IsStartAdvertise && Time::UnscaledSeconds() > videoAsked_ + 1.0)
                break;  // the video has closed and the panel still waits for a claim
        }
        // Checked again because the panel may have changed in the last step before the deadline.
        if (ui_->CurrentPanel() == MASTER_UI_PANEL::CLEAR) ui_->GetCoin(false);
    }

    // Fills in the rest of the result after play. A clear or game over is first followed back to
    // the lobby, so that coins and the next stage are read after the return; a timeout or a run
    // that stops at the result is read where it stands.
    void FinishAtTheLobby() {
        // The other endings stored their time when they happened. This must stay ahead of any
        // further step, as PlaySeconds keeps running.
        if (result_.result == "timeout") result_.simSeconds = PlaySeconds();
        if (result_.result != "timeout" && !options_.stopAtResult) {
            const double deadline = Time::UnscaledSeconds() + kReturnTimeoutSeconds;
            StepFor(0.5f);
            while (!master_->InLobby() && Time::UnscaledSeconds() < deadline) Step();
            StepFor(HeadlessRunner::kLobbySettleSeconds);
        }
        const StageStats& stats = StageStats::Current();
        result_.kills = stats.kills;
        result_.blocks = stats.blocks;
        result_.bodyHits = stats.bodyHits;
        result_.revives = stats.revives;
        if (GameMgr* game = GameMgr::getInstance()) result_.coins = game->CurrentCoin();
        // Read from the store and not from the result, whose stage stays the one that was played.
        result_.nextStage = Prefs::Secure().GetInt(GameMgr::kStageKey, 1);
        result_.events = ServicesKit::Get().analytics.RecordedEvents();
        result_.eventsSaved = ServicesKit::Get().analytics.EventsStored();
        // Saved means on the disk: the last commits may still be syncing.
        Prefs::WaitUntilSynced();
        result_.saveProblem = Prefs::SaveProblem();
        result_.saved = result_.saveProblem.empty();
        if (record_)
            result_.recordProblem =
                record_->Write(options_.recordFile, options_.seed, result_.stage);
    }

    HeadlessRunner::Options options_;
    WallClock::time_point started_;  // before the engine, which is built first thing
    Engine engine_;
    HeadlessRunner::Result result_;
    std::vector<float> playTicks_;
    std::vector<float> playInputs_;  // of each tick, the time the player's input took
    // TimedInputSource holds a reference to this field, so it must stay at its address while the
    // engine can tick.
    double inputSeconds_ = 0.0;      // the player's input so far (TimedInputSource)
    std::vector<std::uint32_t> playTickAllocations_;
    std::vector<std::uint32_t> playTickInputAllocations_;
    std::uint64_t playAllocations_ = 0;
    std::uint64_t playInputAllocations_ = 0;
    // Switched by Play; decides whether Step measures a tick or just runs it.
    bool timingPlay_ = false;
    MasterManager* master_ = nullptr;
    MasterUIManager* ui_ = nullptr;
    // A handle, so that a HUD that has been destroyed reads as empty and is searched for again.
    Handle<UIIngamePanel> hud_;
    // Shared with the bot's input, which notes keys into it from inside the tick. Null when no
    // record was asked for.
    std::shared_ptr<InputRecord> record_;
    // Unscaled time at which the card now showing was first seen, or -1 when there is none.
    double cardSeen_ = -1.0;
    double videoAsked_ = 0.0;
    double playStart_ = 0.0;
};

}  // namespace

// Fixed words and the tap: prefix are tried first, and any other text is taken as the path of a
// script. A script called hold therefore needs a path such as ./hold. The options change only once
// the text has passed its checks; a failure sets the error instead.
bool HeadlessRunner::ParseInput(const std::string& text, Options& options, std::string& error) {
    if (text == "hold") {
        options.inputMode = InputMode::Hold;
    } else if (text == "bot") {
        options.inputMode = InputMode::Bot;
    } else if (text == "player-bot") {
        options.inputMode = InputMode::PlayerBot;
    } else if (text == "person") {
        options.inputMode = InputMode::Person;
    } else if (text == "first-kill") {
        options.inputMode = InputMode::BotUntilKill;
    } else if (text == "release") {
        options.inputMode = InputMode::Release;
    } else if (text.rfind("tap:", 0) == 0) {
        char* end = nullptr;
        const float hz = std::strtof(text.c_str() + 4, &end);
        // The end pointer catches text after the number, as in tap:5x. A bare tap: reads as 0 and
        // fails the lower bound, and writing that bound as a negated comparison turns away NaN as
        // well.
        if (!end || *end != '\0' || !(hz > 0.0f) || hz > 30.0f) {
            error = "tap rate must be a number of taps per second above 0 and at most 30";
            return false;
        }
        options.inputMode = InputMode::Tap;
        options.tapHz = hz;
    } else if (!text.empty()) {
        // Tried out now, so that an unreadable script is reported here and not in the middle of a
        // run.
        if (std::string problem = ScriptedInputSource::ReadProblem(text); !problem.empty()) {
            error = "the script file " + problem;
            return false;
        }
        options.inputMode = InputMode::Script;
        options.inputFile = text;
    } else {
        error =
            "input must be hold, release, tap:HZ, bot, first-kill, player-bot, person or a script "
            "file";
        return false;
    }
    return true;
}

// The number of frames play may take before it counts as stuck. An explicit maxFrames wins;
// otherwise 100 s at 0.25 s a frame gives 400 frames of game time and a limit of 1600.
std::int64_t HeadlessRunner::MaxPlayFrames(const Options& options) {
    if (options.maxFrames > 0) return options.maxFrames;
    // Slow motion and the tutorial freezes stretch game time; four times the frames of the
    // game time asked for leaves room for them.
    constexpr double kFramesPerGameFrame = 4.0;
    return static_cast<std::int64_t>(
        std::ceil(kFramesPerGameFrame * options.maxSeconds / options.frameSeconds));
}

// Plays one run and cleans up what outlives its engine. The inner block matters: it destroys the
// StageRun, and the engine with it, before the read-aheads are dropped and Prefs is closed, so no
// part of the engine shuts down after its store. The wall time includes all of this.
HeadlessRunner::Result HeadlessRunner::Run(const Options& options) {
    const WallClock::time_point start = WallClock::now();
    HeadlessRunner::Result result;
    {
        auto run = std::make_unique<StageRun>(options);
        result = run->Play();
    }
    LevelCataloguePreload::Shared().DropReadAheads();
    Prefs::Close();
    result.wallSeconds = SecondsSince(start);
    return result;
}

// Reads seed and stage from the comment lines at the top of a record and returns an empty text on
// success, else the reason. A value the header does not name is left as the caller set it. A bad
// stage after a good seed fails with the seed already written.
std::string HeadlessRunner::ReadRecordHeader(const std::string& file, std::uint64_t& seed,
                                             int& stage, int highestStage) {
    FileReader::Result read =
        FileReader::ReadRegularFile(file, ScriptedInputSource::kMaxScriptBytes);
    if (!read.bytes) return read.error;
    std::istringstream in(*read.bytes);
    std::string line;
    // The header ends at the first line that is empty or does not start with #, so comments
    // further down among the events are not read.
    while (std::getline(in, line) && !line.empty() && line[0] == '#') {
        std::istringstream words(line.substr(1));
        std::string key, value;
        // Skips other comments: the record's first line gives the words shieldclimb and sim, which
        // match neither key.
        if (!(words >> key >> value) || (key != "seed" && key != "stage")) continue;
        std::uint64_t number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must take up the whole word: 12abc stops early, a minus sign is not accepted
        // for an unsigned type, and a value too large for 64 bits sets the error.
        const bool whole = error == std::errc{} && end == value.data() + value.size();
        if (key == "seed") {
            if (!whole) return fmt::format("the record's seed '{}' is not a whole number", value);
            seed = number;
        } else {
            // The range is tested on the 64-bit number, before the cast, so a huge value cannot
            // wrap round into a valid stage.
            if (!whole || number < 1 || number > static_cast<std::uint64_t>(highestStage))
                return fmt::format("the record's stage '{}' is not a stage from 1 to {}", value,
                                   highestStage);
            stage = static_cast<int>(number);
        }
    }
    return {};
}

// Gives a stage its own seed from the run's seed. The unsigned products wrap by definition, so the
// result is the same on any machine. Each mixing step can be undone, which means that two stages
// under one seed cannot end up with the same value.
std::uint64_t HeadlessRunner::StageSeed(std::uint64_t seed, int stage) {
    // splitmix64 over the pair, so that neighbouring seeds and stages land far apart.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(stage);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Writes the result as one line of JSON, with the keys in the order they are added here. The
// measured times and allocations go in only on request, since they differ from run to run and
// would spoil a comparison of two outputs.
std::string HeadlessRunner::ToJson(const Result& r, bool timing) {
    nlohmann::ordered_json out;
    out["result"] = r.result;
    out["stage"] = r.stage;
    out["kind"] = r.kind;
    out["sections"] = r.sections;
    out["kills"] = r.kills;
    out["blocks"] = r.blocks;
    out["body_hits"] = r.bodyHits;
    out["revives"] = r.revives;
    out["revived"] = r.revived;
    out["reward"] = r.reward;
    out["coins"] = r.coins;
    out["next_stage"] = r.nextStage;
    // Rounded so that the text is the same on every machine.
    out["sim_seconds"] = std::round(r.simSeconds * 1000.0) / 1000.0;
    out["frames"] = r.frames;
    out["events"] = r.events;
    out["events_saved"] = r.eventsSaved;
    out["saved"] = r.saved;
    // The key appears only when saving failed, so a reader must allow for its absence.
    if (!r.saved) out["save_problem"] = r.saveProblem;
    if (timing) {
        out["wall_seconds"] = r.wallSeconds;
        out["boot_seconds"] = r.bootSeconds;
        out["ticks_p50_us"] = r.tickP50Us;
        out["ticks_p99_us"] = r.tickP99Us;
        out["input_p50_us"] = r.inputP50Us;
        out["input_p99_us"] = r.inputP99Us;
        out["game_ticks_p50_us"] = r.gameTickP50Us;
        out["game_ticks_p99_us"] = r.gameTickP99Us;
        out["allocations_per_frame"] = r.allocationsPerFrame;
        out["input_allocations_per_frame"] = r.inputAllocationsPerFrame;
    }
    return out.dump();
}

}  // namespace sc
