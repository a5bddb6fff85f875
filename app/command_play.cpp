#include "app/command_play.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include <SDL.h>
#include <CLI/CLI.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/screenshot_scenes.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/game_loop.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_scene.h"
#include "scenes/sound_bank.h"
#include "services/kit/ads_mode.h"
#include "services/kit/services_kit.h"

namespace sc {

namespace {

constexpr const char* kHeadlessHint =
    "headless commands: 'shieldclimb sim ...', 'shieldclimb screenshot --scene NAME --out "
    "F.png', 'shieldclimb levels check'";

// The first scene of the build (the splash), else the master scene, else the renderer's own.
std::string FirstScene(const SceneManager& scenes) {
    for (int index : {0, 1}) {
        const std::string name = scenes.NameOfBuildIndex(index);
        if (!name.empty()) return name;
    }
    return RenderTestScene::kName;
}

std::uint64_t FreshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())
            << 1);
}

// In the window the player answers each rewarded video on its overlay.
constexpr const char* kWindowAds = "interactive";

int Play(const AppOptions& options, std::string sceneName, const std::string& adsName) {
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
    if (!window.Open(WindowSettings{})) {
        std::fprintf(stderr, "shieldclimb: %s; %s\n", window.Error().c_str(), kHeadlessHint);
        SDL_Quit();
        return 1;
    }
    const glm::ivec2 drawable = window.DrawableSize();
    Screen::SetSize(drawable.x, drawable.y);
    int code = 1;
    {
        RenderPipeline pipeline;
        if (pipeline.Init()) {
            engine.Scenes().LoadScene(sceneName);
            code = GameLoop(engine, window, pipeline).Run();
        }
    }
    window.Close();
    SDL_Quit();
    return code;
}

const CommandRegistrar kPlay{
    Command{"play", "play in a window (the default when no command is given)",
            [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
                auto scene = std::make_shared<std::string>();
                auto ads = std::make_shared<std::string>(kWindowAds);
                sub.add_option("--scene", *scene,
                               "the scene to start in (default: the first of the build)");
                sub.add_option("--ads", *ads,
                               "how rewarded videos answer: interactive (an overlay asks the "
                               "player), complete, skip, never-ready, offline")
                    ->capture_default_str();
                return [&options, scene, ads] { return Play(options, *scene, *ads); };
            }}};

}  // namespace

int RunWindowedGame(const AppOptions& options) {
    return Play(options, {}, kWindowAds);
}

}  // namespace sc
