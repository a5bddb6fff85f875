/*
 * Registers the windowed play command and runs the game in a real window until its loop ends. The
 * command's callback and both public entry functions lead to Play, which refuses bad input early,
 * builds the engine, opens the window, attaches sound and scripted input, and hands control to the
 * game loop. Plain preferences carry the window's placement between runs: it is read just before
 * opening and saved once the loop has ended.
 */
#include "app/command_play.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/option_checks.h"
#include "app/screenshot_scenes.h"
#include "app/window_commands.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/sdl/sdl_audio_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/window_placement.h"
#include "engine/render/game_loop.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_scene.h"
#include "scenes/master_scene.h"
#include "scenes/sound_bank.h"
#include "scenes/splash_scene_builder.h"
#include "services/kit/ads_mode.h"
#include "services/kit/services_kit.h"

namespace sc {

namespace {

constexpr const char* kHeadlessHint =
    "headless commands: 'shieldclimb sim ...', 'shieldclimb screenshot --scene NAME --out "
    "F.png', 'shieldclimb levels check'";

// The first scene of the build (the splash), else the master scene, else the renderer's own.
std::string FirstScene(const SceneManager& scenes) {
    // The scene manager answers with an empty name for an index it has no scene for, so the scenes
    // must be registered before this is called.
    for (int index : {SplashSceneBuilder::kBuildIndex, MasterScene::kBuildIndex}) {
        const std::string name = scenes.NameOfBuildIndex(index);
        if (!name.empty()) return name;
    }
    return RenderTestScene::kName;
}

std::uint64_t FreshSeed() {
    // The shift leaves bit 0 to the steady clock alone and keeps the two counts from cancelling
    // out where they are equal.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())
            << 1);
}

// The window as the player left it last time, fitted to the displays there are now.
WindowSettings RememberedWindow() {
    WindowSettings settings;
    WindowPlacement defaults;
    defaults.size = settings.size;
    // settings.size still holds the built-in default at this point, which is what FitTo gets as
    // its last argument; the fitted size replaces it only below.
    const WindowPlacement placement =
        WindowPlacement::Load(Prefs::Plain(), defaults)
            .FitTo(SdlWindow::Displays(), SdlWindow::kMinSize, settings.size);
    settings.display = placement.display;
    settings.position = placement.position;
    settings.size = placement.size;
    settings.fullscreen = placement.fullscreen;
    return settings;
}

// In the window the player answers each rewarded video on its overlay.
constexpr const char* kWindowAds = "interactive";

// What a developer or a test asks of one windowed run beside the scene and the ads.
struct PlayExtras {
    int stage = 0;            // 0: the stored stage
    std::string inputScript;  // times in real seconds from the start of the window
    double quitAfter = 0.0;   // real seconds; 0: until the window is closed
};

// Returns the exit code: 2 for an unknown ads mode or scene, 1 when no display, window or renderer
// comes up, otherwise the loop's own result. An empty sceneName means the first scene.
int Play(const AppOptions& options, std::string sceneName, const std::string& adsName,
         const PlayExtras& extras = {}) {
    const auto ads = AdsModeFromString(adsName);
    if (!ads) {
        std::fprintf(stderr,
                     "shieldclimb: --ads must be interactive, complete, skip, never-ready or "
                     "offline\n");
        return 2;
    }
    const std::string problem = SdlWindow::DisplayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "shieldclimb: cannot open the game window: %s; %s\n", problem.c_str(),
                     kHeadlessHint);
        SDL_Quit();
        return 1;
    }
    PrepareHeadlessCommand(options);
    // The effects and the music are synthesized while the window and GL come up.
    PrepareSharedSoundInBackground();
    // Stored rather than handed to a scene, and before the engine exists, so a scene that reads
    // the stored stage finds this one.
    if (extras.stage > 0) Prefs::Secure().SetInt("Stage", extras.stage);
    // A player's runs differ from one another unless a seed was asked for.
    Engine engine(options.seedGiven ? options.seed : FreshSeed());
    ServicesKit::Get().Configure(*ads, DataPaths::DataDir().string());
    RegisterScreenshotScenes(engine.Scenes());
    if (sceneName.empty()) sceneName = FirstScene(engine.Scenes());
    if (!engine.Scenes().IsRegistered(sceneName)) {
        std::fprintf(stderr, "shieldclimb: there is no scene '%s'\n", sceneName.c_str());
        return 2;
    }
    SdlWindow window;
    // Opened only now that the scene name is known to exist, so a mistyped --scene never makes a
    // window appear.
    if (!window.Open(RememberedWindow())) {
        std::fprintf(stderr, "shieldclimb: %s; %s\n", window.Error().c_str(), kHeadlessHint);
        SDL_Quit();
        return 1;
    }
    // On high-density displays the drawable can have more pixels than the window's nominal size,
    // so Screen takes the pixel count.
    const glm::ivec2 drawable = window.DrawableSize();
    Screen::SetSize(drawable.x, drawable.y);
    // Before any scene exists, so the music that starts with the first scene is heard.
    engine.GetSystem<AudioEngine>().SetBackend(std::make_unique<SdlAudioBackend>());
    if (!extras.inputScript.empty())
        engine.GetSystem<InputSystem>().AddSource(std::make_unique<ScriptedInputSource>(
            ScriptedInputSource::FromFile(extras.inputScript)));
    // Stays 1 when the pipeline fails to start; the placement is still saved and the window still
    // closed.
    int code = 1;
    {
        // Lives in its own block so that it is destroyed before window.Close, while the GL context
        // still exists.
        RenderPipeline pipeline;
        if (pipeline.Init()) {
            engine.Scenes().LoadScene(sceneName);
            GameLoop loop(engine, window, pipeline);
            loop.SetQuitAfter(extras.quitAfter);
            code = loop.Run();
        }
    }
    // The placement is asked of the window, so this comes before Close.
    window.Placement().Save(Prefs::Plain());
    window.Close();
    SDL_Quit();
    return code;
}

const CommandRegistrar kPlay{Command{
    WindowCommands::kPlay, WindowCommands::kPlayAbout,
    [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
        // CLI11 writes into these while parsing, after this function has returned; the callback
        // holds the same pointers, which keeps the values alive until Play reads them.
        auto scene = std::make_shared<std::string>();
        auto ads = std::make_shared<std::string>(kWindowAds);
        auto extras = std::make_shared<PlayExtras>();
        sub.add_option("--scene", *scene,
                       "the scene to start in (default: the first of the build)");
        sub.add_option("--ads", *ads,
                       "how rewarded videos answer: interactive (an overlay asks the "
                       "player), complete, skip, never-ready, offline")
            ->capture_default_str();
        sub.add_option("--stage", extras->stage, "store this stage number before the game starts")
            ->check(OptionChecks::Whole(1, OptionChecks::kHighestStage));
        sub.add_option("--input", extras->inputScript,
                       "a script of input events (the sim format), times in real seconds "
                       "from the window's start, the lobby included: the script starts the "
                       "run itself (a sim --record file counts from the start of play and "
                       "replays with sim)")
            ->check(CLI::ExistingFile);
        sub.add_option("--quit-after", extras->quitAfter,
                       "close the window after this many real seconds")
            ->check(OptionChecks::FiniteAbove(0.0, 24.0 * 3600.0));
        // options is held by reference, so it must outlive the callback; its values are read when
        // the command runs, after parsing.
        return [&options, scene, ads, extras] { return Play(options, *scene, *ads, *extras); };
    }}};

}  // namespace

int RunWindowedGame(const AppOptions& options) {
    // The empty name makes Play pick the first scene, and the default extras keep the stored
    // stage, add no script and set no time limit.
    return Play(options, {}, kWindowAds);
}

int RunWindowedScene(const AppOptions& options, const std::string& sceneName) {
    return Play(options, sceneName, kWindowAds);
}

}  // namespace sc
