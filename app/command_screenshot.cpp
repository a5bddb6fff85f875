/*
 * Draws one picture of a scene, a stage in play or a panel, and writes it to a PNG file without
 * showing a window. The command's callback fills ScreenshotOptions; MakePlan checks them and turns
 * them into a Plan; Prepare drives the engine to the asked moment; TakeScreenshot steps any extra
 * frames, renders into its own framebuffer and writes the pixels it reads back. The Plan is shared
 * state: MakePlan fills in the request, Prepare adds where the stage run ended, and Moment reads
 * both for the printed line. MakePlan also adjusts the options themselves, so it has to run before
 * Prepare.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/option_checks.h"
#include "app/screenshot_scenes.h"
#include "app/window_commands.h"
#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/png_file.h"
#include "engine/render/render_pipeline.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "headless/occupy_preview.h"
#include "headless/panel_preview.h"
#include "headless/stage_preview.h"
#include "occupy/occupy_manager.h"
#include "scenes/level_scene.h"
#include "scenes/map_tool_scene.h"
#include "scenes/master_scene.h"
#include "scenes/occupy_scene_builder.h"
#include "scenes/sound_bank.h"
#include "ui/ui_pause_panel.h"

namespace sc {

namespace {

struct ScreenshotOptions {
    std::string scene;
    std::string out;
    int width = 1080;
    int height = 1920;
    // The default of 1 serves scenes drawn as built; MakePlan turns it into 0 for stage runs,
    // panels on the lobby, the occupy map and the editor unless --frames was given.
    int frames = 1;
    StagePreview::Script stage;
    std::string panel;
    int reward = 0;
    std::string language;
    std::string input = "bot";
    // The occupy state written before the scene loads, and the occupy panel's slot.
    OccupyPreview::State occupy;
    // Kept as typed, for example "3,1,0,0,0"; MakeOccupyPlan parses it into the occupy state, and
    // an empty text leaves the state's list as it is.
    std::string castleLevels;
    std::string landLevels;
    int slot = 0;
    // After a stage run: pause it (the pause panel shows), or leave it through the pause
    // panel's way back to the lobby.
    bool pause = false;
    bool leave = false;
    // Which options were given on the command line.
    bool framesGiven = false;
    // A default value cannot show whether the option was typed. A typed --stage turns a plain
    // Master picture into the lobby of that stage, and makes the Level scene load that stage's
    // castle.
    bool stageGiven = false;
    bool timeGiven = false;
};

// After the way back to the lobby: the camera's zoom out and the lobby's knight settle.
constexpr float kLeaveSettleSeconds = 1.5f;
// Not a scene of its own: the lobby and level of a stage, played for a moment.
constexpr const char* kStageScene = "Stage";
constexpr const char* kMasterScene = MasterScene::kName;
constexpr const char* kLevelScene = LevelScene::kName;
constexpr const char* kOccupyScene = OccupySceneBuilder::kName;
constexpr const char* kMapToolScene = MapToolScene::kName;

// The editor's panels by the names --panel takes with --scene MapTool.
std::optional<MapToolScene::Panel> MapToolPanelNamed(const std::string& name) {
    // No name is a valid request for the bare editor, while nullopt is kept for unknown names, so
    // the caller can tell the two apart. Names must match exactly, capitals included.
    if (name.empty()) return MapToolScene::Panel::None;
    if (name == "PATTERN") return MapToolScene::Panel::Pattern;
    if (name == "SAVE") return MapToolScene::Panel::Save;
    if (name == "LOAD") return MapToolScene::Panel::Load;
    if (name == "PREVIEW") return MapToolScene::Panel::Preview;
    if (name == "RESULT") return MapToolScene::Panel::Result;
    if (name == "OVERWRITE") return MapToolScene::Panel::Overwrite;
    return std::nullopt;
}

// Without any display server, SDL's offscreen driver still gives a GL context through EGL.
void PreferOffscreenWithoutDisplay() {
    if (std::getenv("SDL_VIDEODRIVER")) return;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::string KnownScenes() {
    std::string names;
    for (const std::string& n : ScreenshotSceneNames()) names += (names.empty() ? "" : ", ") + n;
    names += std::string(", ") + kStageScene;
    return names;
}

// How the picture is set up: a scene as built, a stage in play, or a panel on the lobby.
struct Plan {
    // At most one of stagePlay, panelOnLobby and mapTool is true; with all three false, the
    // picture is the occupy map, the level of a stage or a scene loaded as built.
    bool stagePlay = false;
    bool panelOnLobby = false;
    bool mapTool = false;
    MapToolScene::Panel mapToolPanel = MapToolScene::Panel::None;
    // Its language field serves the editor and stage runs too, even when no panel is shown.
    PanelPreview::Request panel;
    bool showPanel = false;
    OccupyPreview::Request occupyPanel;
    bool occupyState = false;
    // Where the stage run ended, before any panel was shown.
    double playedSeconds = 0.0;
    float timeScale = 1.0f;
    // The panel the game itself had up, not one that --panel asked for; empty when no master UI
    // was found.
    std::string shownPanel;
};

// The editor with a sample level, and one of its panels open.
bool MakeMapToolPlan(ScreenshotOptions& o, Plan& plan) {
    const auto panel = MapToolPanelNamed(o.panel);
    // Tests whether the name was known, not which panel it is: Panel::None for an empty name
    // passes.
    if (!panel) {
        std::fprintf(stderr,
                     "screenshot: the editor has no panel '%s' (known: PATTERN, SAVE, LOAD, "
                     "PREVIEW, RESULT, OVERWRITE)\n",
                     o.panel.c_str());
        return false;
    }
    if (!o.language.empty() && !Localization::IsLanguage(o.language)) {
        std::fprintf(stderr, "screenshot: there is no language '%s' (known: %s)\n",
                     o.language.c_str(), PanelPreview::KnownLanguages().c_str());
        return false;
    }
    plan.mapTool = true;
    plan.mapToolPanel = *panel;
    plan.panel.language = o.language;
    if (!o.framesGiven) o.frames = 0;
    return true;
}

// Checks the combination of options before any window opens; prints what is wrong.
// The occupy options: the state to store and, on the occupy map, the panel of a slot.
bool MakeOccupyPlan(ScreenshotOptions& o, Plan& plan) {
    std::string why;
    struct LevelsOption {
        const std::string* text;
        std::vector<int>* levels;
        int lowest;
        int highest;
    };
    // Castles may have level 0, lands start at 1. With the castle text "3,1,0,0,0" slot 0 gets
    // level 3, slot 1 level 1 and the rest 0; for lands those zeros lie below the lower bound. The
    // parsed lists go straight into o.occupy through the pointers.
    for (const LevelsOption& option :
         {LevelsOption{&o.castleLevels, &o.occupy.castleLevels, 0, OccupyManager::kMaxCastleLevel},
          LevelsOption{&o.landLevels, &o.occupy.landLevels, 1, OccupyPreview::kMostLandLevel}}) {
        const std::string* text = option.text;
        std::vector<int>* levels = option.levels;
        if (text->empty()) continue;
        const auto parsed = OccupyPreview::ParseLevels(*text, option.lowest, option.highest, why);
        if (!parsed) {
            std::fprintf(stderr, "screenshot: bad levels '%s': %s\n", text->c_str(), why.c_str());
            return false;
        }
        *levels = *parsed;
    }
    // Worked out before the scene is looked at, so occupy values given with another scene, such as
    // Master, are stored too.
    plan.occupyState = o.occupy.coins || o.occupy.population || o.occupy.taxAgeSeconds ||
                       o.occupy.taxAheadSeconds || !o.occupy.castleLevels.empty() ||
                       !o.occupy.landLevels.empty();
    if (o.scene != kOccupyScene) return true;
    if (!o.panel.empty()) {
        const auto panel = OccupyPreview::PanelNamed(o.panel);
        if (!panel || *panel == OCCUPY_UI_PANEL::END) {
            std::fprintf(stderr, "screenshot: the occupy scene has no panel '%s' (known: %s)\n",
                         o.panel.c_str(), OccupyPreview::KnownPanels().c_str());
            return false;
        }
        plan.occupyPanel.panel = *panel;
    }
    if (!o.language.empty() && !Localization::IsLanguage(o.language)) {
        std::fprintf(stderr, "screenshot: there is no language '%s' (known: %s)\n",
                     o.language.c_str(), PanelPreview::KnownLanguages().c_str());
        return false;
    }
    plan.occupyPanel.language = o.language;
    plan.occupyPanel.slot = o.slot;
    if (!o.framesGiven) o.frames = 0;
    return true;
}

// Fills the plan and adjusts o; false means a message was printed and the caller should stop. The
// editor and the occupy map have rules of their own and return before the checks for stage runs
// and lobby panels.
bool MakePlan(ScreenshotOptions& o, Plan& plan) {
    if (o.scene == kMapToolScene) return MakeMapToolPlan(o, plan);
    if (!MakeOccupyPlan(o, plan)) return false;
    if (o.scene == kOccupyScene) return true;
    const bool master = o.scene == kMasterScene;
    // Master with --time is treated like Stage: "--scene Master --time 5" asks for 5 seconds of
    // play, whereas Master without --time plays nothing.
    plan.stagePlay = o.scene == kStageScene || (master && o.timeGiven);
    if (o.timeGiven && !plan.stagePlay) {
        std::fprintf(stderr, "screenshot: --time plays a stage; use it with --scene %s or %s\n",
                     kStageScene, kMasterScene);
        return false;
    }
    if (o.input != "bot" && o.input != "script" && o.input != "first-kill" &&
        o.input != "player-bot") {
        std::fprintf(stderr,
                     "screenshot: --input must be bot, first-kill, player-bot or script, not "
                     "'%s'\n",
                     o.input.c_str());
        return false;
    }
    // The three flags spell out the input mode: bot sets only the first, first-kill the first and
    // second, player-bot the first and third, and script none of them.
    o.stage.bot = o.input != "script";
    o.stage.guardUntilFirstKill = o.input == "first-kill";
    o.stage.carefulPlayer = o.input == "player-bot";
    if ((o.pause || o.leave) && !plan.stagePlay) {
        std::fprintf(stderr, "screenshot: --pause and --leave need a stage run (--scene %s)\n",
                     kStageScene);
        return false;
    }
    if (!o.panel.empty()) {
        const auto panel = PanelPreview::PanelNamed(o.panel);
        if (!panel) {
            std::fprintf(stderr, "screenshot: there is no panel '%s' (known: %s)\n",
                         o.panel.c_str(), PanelPreview::KnownPanels().c_str());
            return false;
        }
        if (!master && !plan.stagePlay) {
            std::fprintf(
                stderr, "screenshot: --panel shows a panel of the %s scene; use --scene %s or %s\n",
                kMasterScene, kMasterScene, kStageScene);
            return false;
        }
        plan.panel.panel = *panel;
        plan.showPanel = true;
    }
    if (!o.language.empty()) {
        if (!Localization::IsLanguage(o.language)) {
            std::fprintf(stderr, "screenshot: there is no language '%s' (known: %s)\n",
                         o.language.c_str(), PanelPreview::KnownLanguages().c_str());
            return false;
        }
        if (!master && !plan.stagePlay) {
            std::fprintf(stderr, "screenshot: --lang needs --scene %s or %s\n", kMasterScene,
                         kStageScene);
            return false;
        }
        plan.panel.language = o.language;
    }
    plan.panel.reward = o.reward;
    // A stage number or a language is enough, without a panel: "--scene Master --stage 7" goes
    // through the lobby preview with showPanel false. Plain "--scene Master" leaves this false and
    // the scene is drawn as built.
    plan.panelOnLobby =
        master && !plan.stagePlay && (plan.showPanel || o.stageGiven || !o.language.empty());
    // A stage run or a panel ends on the moment asked for; extra frames only when asked.
    if ((plan.stagePlay || plan.panelOnLobby) && !o.framesGiven) o.frames = 0;
    return true;
}

// The master scene's panel on show, or nothing.
std::string ShownPanel() {
    // A missing UI object or manager gives an empty string, which Moment leaves out of its text.
    if (GameObject* ui = GameObject::Find("UI"))
        if (auto* panels = ui->GetComponent<MasterUIManager>())
            return std::string(ToString(panels->CurrentPanel()));
    return {};
}

// Pauses the running stage the way the pause key does; `leave` then takes the pause panel's
// way back to the lobby and waits until the lobby is up.
bool PauseOrLeave(Engine& engine, bool leave) {
    UIPausePanel* pause = FindObjectOfType<UIPausePanel>();
    if (!pause) {
        std::fprintf(stderr, "screenshot: the master scene has no pause panel\n");
        return false;
    }
    // Leaving goes through the pause too, since the way back belongs to the pause panel.
    pause->Pause();
    if (!leave) return true;
    // The played run's button is let go: a button held in the lobby would start the next run.
    engine.GetSystem<InputSystem>().ClearSources();
    pause->ToLobby();
    // The engine only moves when stepped, so the whole return is stepped here, plus 1.5 s for the
    // lobby to settle; --frames then counts from the settled lobby.
    HeadlessFrame::StepFor(engine, MasterManager::kReturnSeconds + kLeaveSettleSeconds);
    return true;
}

// Brings the asked moment up; false when it did not come (the reason is logged).
bool Prepare(Engine& engine, const ScreenshotOptions& o, Plan& plan) {
    // The order of the branches decides: the editor first, then the occupy state, which must be
    // stored before the scene loads, then the occupy map, the lobby, a stage run, a stage's
    // castle, and last a scene as built. Apart from storing the state, the first branch that fits
    // ends the function.
    if (plan.mapTool) {
        if (!plan.panel.language.empty()) Localization::SetCurrentLanguage(plan.panel.language);
        if (!Prefs::IsOpen()) Prefs::Open(DataPaths::DataDir());
        const bool shown = MapToolScene::ShowForPicture(engine, plan.mapToolPanel);
        // A preview's master scene applies the stored language; the picture keeps the asked one.
        if (!plan.panel.language.empty()) Localization::SetCurrentLanguage(plan.panel.language);
        return shown;
    }
    if (plan.occupyState && !OccupyPreview::WriteState(engine, o.occupy)) return false;
    if (o.scene == kOccupyScene) return OccupyPreview::Show(engine, plan.occupyPanel);
    if (plan.panelOnLobby) return PanelPreview::ShowOnLobby(engine, o.stage.stage, plan.panel);
    if (plan.stagePlay) {
        if (!StagePreview::Play(engine, o.stage)) return false;
        // Read before pausing or leaving, because the steps on the way to the lobby would
        // otherwise be mixed into the run's own end.
        plan.playedSeconds = StagePreview::PlayedSeconds();
        plan.timeScale = Time::Scale();
        plan.shownPanel = ShownPanel();
        if ((o.pause || o.leave) && !PauseOrLeave(engine, o.leave)) return false;
        if (o.leave) plan.shownPanel = ShownPanel();
        if (plan.showPanel) return PanelPreview::Show(engine, plan.panel);
        if (!plan.panel.language.empty()) return PanelPreview::UseLanguage(plan.panel.language);
        return true;
    }
    // Without --stage the Level scene falls through to the plain load below. A null result counts
    // as failure, and then no picture is written.
    if (o.scene == kLevelScene && o.stageGiven) {
        // The castle of that stage, with a camera framing it (the level scene has none).
        if (!Prefs::IsOpen()) Prefs::Open(DataPaths::DataDir());
        return LevelScene::LoadForStage(engine, o.stage.stage) != nullptr;
    }
    engine.Scenes().LoadScene(o.scene);
    // A step of 0 s brings the scene up without game time passing, so --frames counts from its
    // start.
    engine.Tick(0.0f);  // the load takes effect at the end of this frame
    return true;
}

// Each part starts with its own comma, so the text follows the scene name directly and may be
// empty. A run of stage 3 that ended at 5 s in Korean, at normal speed and with no panel name
// found, gives ", stage 3, 5.00 s of play, time scale 1.00, Korean".
std::string Moment(const ScreenshotOptions& o, const Plan& plan) {
    char text[160] = "";
    if (plan.stagePlay)
        std::snprintf(text, sizeof text, ", stage %d, %.2f s of play, time scale %.2f",
                      o.stage.stage, plan.playedSeconds, plan.timeScale);
    std::string moment = text;
    // With --panel the picture shows the asked panel, so only that one is named.
    if (!plan.shownPanel.empty() && !plan.showPanel) moment += ", showing " + plan.shownPanel;
    if (plan.showPanel) moment += ", panel " + std::string(ToString(plan.panel.panel));
    if (o.scene == kOccupyScene && plan.occupyPanel.panel != OCCUPY_UI_PANEL::MAIN)
        moment += ", panel " + std::string(ToString(plan.occupyPanel.panel)) + " of slot " +
                  std::to_string(plan.occupyPanel.slot);
    if (!plan.panel.language.empty()) moment += ", " + plan.panel.language;
    return moment;
}

// Returns 0 once the file is written, 2 when the scene or the options do not fit, 1 when the
// window, the GL side, the asked moment or the file fails. o is a copy, so MakePlan may change it
// without touching the parsed options.
int TakeScreenshot(const AppOptions& appOptions, ScreenshotOptions o) {
    PrepareHeadlessCommand(appOptions);
    // A picture shows the player's progress with what its options change, on a copy: his own
    // folder is only read, whatever the scene writes.
    const std::filesystem::path scratch = Prefs::OpenScratchCopyOf(DataPaths::DataDir());
    // Switched before the engine and the scenes exist, so whatever asks for DataDir from here on
    // gets the copy.
    if (!scratch.empty()) DataPaths::SetDataDir(scratch);
    // A picture is never heard: the clips need their names and lengths, not their samples.
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);
    // The seed is taken as it is, given or not, so it does not change with the clock as in
    // windowed play.
    Engine engine(appOptions.seed);
    RegisterScreenshotScenes(engine.Scenes());
    // Stage is let through because it is not a registered scene; StagePreview brings it up.
    if (o.scene != kStageScene && !engine.Scenes().IsRegistered(o.scene)) {
        std::fprintf(stderr, "screenshot: there is no scene '%s' (known: %s)\n", o.scene.c_str(),
                     KnownScenes().c_str());
        return 2;
    }
    Plan plan;
    if (!MakePlan(o, plan)) return 2;
    // Must come before window.Open: SDL reads the variable when its video part starts.
    PreferOffscreenWithoutDisplay();
    Screen::SetSize(o.width, o.height);
    SdlWindow window;
    WindowSettings settings;
    // The window is only there for its GL context. The picture goes to the framebuffer, so 64 by
    // 64 pixels do not limit it, and without vsync no frame waits for a display.
    settings.hidden = true;
    settings.vsync = false;
    settings.size = {64, 64};
    if (!window.Open(settings)) {
        std::fprintf(stderr, "screenshot: %s\n", window.Error().c_str());
        SDL_Quit();
        return 1;
    }
    int code = 1;
    {
        // The pipeline and the framebuffer hold GL objects, so this block ends their lives before
        // window.Close takes the context away.
        RenderPipeline pipeline;
        GlFramebuffer target;
        if (pipeline.Init() && target.Create({o.width, o.height})) {
            const bool ready = Prepare(engine, o, plan);
            if (!ready)
                std::fprintf(stderr,
                             "screenshot: the asked moment did not come; nothing written\n");
            // These come on top of the moment Prepare reached: at 1/60 s each, --frames 60 moves
            // the game on by one more second.
            for (int i = 0; i < o.frames; ++i) engine.Tick(HeadlessFrame::kSeconds);
            // Stays bound through Render and ReadPixels; the latter is given only a size, so it
            // reads the framebuffer that is bound.
            target.Bind();
            pipeline.Render(engine, {o.width, o.height});
            const RgbaImage image = GlFramebuffer::ReadPixels({o.width, o.height});
            GlFramebuffer::BindDefault();
            // The frame is drawn even when the moment did not come, but ready is tested first, so
            // then the file is not touched and the code stays 1.
            if (ready && PngFile::Write(o.out, image)) {
                const auto& stats = pipeline.LastStats();
                std::printf("wrote %s (%dx%d, scene %s%s, %d frames, %d draw calls)\n",
                            o.out.c_str(), o.width, o.height, o.scene.c_str(),
                            Moment(o, plan).c_str(), o.frames, stats.gpu.drawCalls);
                code = 0;
            }
        }
    }
    window.Close();
    SDL_Quit();
    return code;
}

const CommandRegistrar kScreenshot{Command{
    WindowCommands::kScreenshot, WindowCommands::kScreenshotAbout,
    [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
        auto o = std::make_shared<ScreenshotOptions>();
        sub.add_option("--scene", o->scene, "the scene to draw")->required();
        sub.add_option("--out", o->out, "the PNG file to write")->required();
        sub.add_option("--width", o->width, "picture width in pixels")
            ->check(OptionChecks::Whole(1, 8192))
            ->capture_default_str();
        sub.add_option("--height", o->height, "picture height in pixels")
            ->check(OptionChecks::Whole(1, 8192))
            ->capture_default_str();
        CLI::Option* frames =
            sub.add_option("--frames", o->frames,
                           "frames to step (1/60 s each) before drawing (after a stage "
                           "run or a panel: none unless given)")
                ->check(OptionChecks::Whole(0, 100000))
                ->capture_default_str();
        CLI::Option* stage =
            sub.add_option("--stage", o->stage.stage,
                           "for --scene Stage: the stage to play; for --scene Master: "
                           "the stage the lobby and its panels show")
                ->check(OptionChecks::Whole(1, OptionChecks::kHighestStage))
                ->capture_default_str();
        CLI::Option* time =
            sub.add_option("--time", o->stage.playSeconds,
                           "for --scene Stage or Master: play the stage this many "
                           "seconds of game time (with --input) and draw that frame")
                ->check(OptionChecks::Finite(0.0, 600.0));
        sub.add_option("--input", o->input,
                       "with --time: bot (climbs, guards while a shot is close), "
                       "first-kill (the bot until its first kill, then no guard), "
                       "player-bot (a careful player) or "
                       "script (the --climb/--guard script)")
            ->capture_default_str();
        // No check here, because the valid names depend on --scene; MakePlan and its helpers
        // choose the list.
        sub.add_option(
            "--panel", o->panel,
            "for --scene Master or Stage: show this panel (MAIN_LOBBY, "
            "IN_GAME, REVIVE, CLEAR, GAMEOVER, OPTION, SKIN, ROULETTE, "
            "LOCAL, CREDIT, REVIVE_AWAIT); for --scene Occupy: MAIN, "
            "UPGRADE or REACH_LEVEL (with --slot); for --scene MapTool (a "
            "sample level in the editor): PATTERN, SAVE, LOAD, PREVIEW, RESULT or OVERWRITE");
        sub.add_option("--reward", o->reward,
                       "with --panel CLEAR: the amount shown (default: the stage's "
                       "typical reward)")
            ->check(OptionChecks::Whole(1, 1000000));
        sub.add_option("--lang", o->language,
                       "for --scene Master, Stage or Occupy: the language of the texts "
                       "(English, Japanese, Korean, ...)");
        sub.add_option("--coins", o->occupy.coins, "store this many coins first")
            ->check(OptionChecks::Whole(0, 1000000000));
        sub.add_option("--castle-levels", o->castleLevels,
                       "store these castle levels first, slot 0 onwards (\"3,1,0,0,0\"); "
                       "the population opens every built slot unless --population");
        sub.add_option("--land-levels", o->landLevels,
                       "store these land levels first, slot 0 onwards (\"2,1\")");
        sub.add_option("--population", o->occupy.population,
                       "store this population experience first")
            ->check(OptionChecks::Whole(0, 1000000000));
        sub.add_option("--tax-age", o->occupy.taxAgeSeconds,
                       "seconds of tax every built castle has gathered")
            ->check(OptionChecks::Whole(0, 1000000));
        sub.add_option("--tax-ahead", o->occupy.taxAheadSeconds,
                       "seconds into the future every built castle's tax timer starts (a clock "
                       "once set ahead)")
            ->check(OptionChecks::Whole(0, 1000000));
        sub.add_option("--slot", o->slot,
                       "for --scene Occupy --panel UPGRADE or REACH_LEVEL: the slot (0-4)")
            ->check(OptionChecks::Whole(0, 4));
        sub.add_flag("--pause", o->pause,
                     "for --scene Stage: pause the run (the pause panel shows)");
        sub.add_flag("--leave", o->leave,
                     "for --scene Stage: leave the run through the pause panel's way "
                     "back to the lobby, and draw the lobby");
        // This and --guard make up the script that --input script follows.
        sub.add_option("--climb", o->stage.climbSeconds,
                       "for --scene Stage: seconds the button is held (climbing)")
            ->check(OptionChecks::Finite(0.0, 600.0))
            ->capture_default_str();
        sub.add_option("--guard", o->stage.guardSeconds,
                       "for --scene Stage: seconds with the shield up before the picture")
            ->check(OptionChecks::Finite(0.0, 600.0))
            ->capture_default_str();
        return [&options, o, frames, stage, time] {
            // The counts are only filled in by parsing, so they are read when the command runs,
            // not when its options are registered.
            o->framesGiven = frames->count() > 0;
            o->stageGiven = stage->count() > 0;
            o->timeGiven = time->count() > 0;
            return TakeScreenshot(options, *o);
        };
    }}};

}  // namespace

}  // namespace sc
