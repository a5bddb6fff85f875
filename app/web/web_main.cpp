// The browser build's program: the game's first scene in the page's canvas, one frame per
// display frame. The page's glue (web/shieldclimb.js) has mounted the saved data folder and
// taken the one-playing-tab lock before this runs.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include "common/game_layers.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/haptics_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/sdl/sdl_audio_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/render/game_loop.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/rect_transform.h"
#include "flow/master_ui_manager.h"
#include "headless/all_seeing_sight.h"
#include "headless/player_bot.h"
#include "scenes/scene_registry.h"
#include "scenes/sound_bank.h"
#include "scenes/splash_scene_builder.h"
#include "services/kit/ads_mode.h"
#include "services/kit/services_kit.h"

namespace {

constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/save";

// The game's own view of the shots, with time kept in hand for touches that come from outside
// the page (the browser test's) and reach the game some frames after it advised them.
class LateHandSight : public sc::AllSeeingSight {
  public:
    float ShotMargin() const override { return 0.3f; }
    float TrapMargin() const override { return 0.2f; }
};

// Everything the frame callback reaches lives here, on the heap: once the main loop is handed
// to the browser, main's stack is gone.
struct WebGame {
    std::unique_ptr<sc::Engine> engine;
    sc::SdlWindow window;
    sc::RenderPipeline pipeline;
    std::unique_ptr<sc::GameLoop> loop;
    // What a careful player would do this frame (hold to climb, or let go to block): the
    // browser test plays by it through real touches, which arrive some frames late.
    sc::PlayerBot adviser{std::make_unique<LateHandSight>()};
    bool adviseClimb = false;
    std::uint64_t frames = 0;
};

WebGame* g_game = nullptr;

std::uint64_t FreshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void OneFrame() {
    if (!g_game->loop->Frame()) {
        g_game->loop->End();
        emscripten_cancel_main_loop();
        return;
    }
    ++g_game->frames;
    const auto* ui = g_game->engine->FindObjectOfType<sc::MasterUIManager>();
    g_game->adviseClimb = ui && ui->CurrentPanel() == sc::MASTER_UI_PANEL::IN_GAME &&
                          g_game->adviser.WantsToClimb(sc::Time::UnscaledSeconds());
}

}  // namespace

// What the page (and its browser test) may ask of the running game.
extern "C" {

void shieldclimb_link_audio_runtime();

EMSCRIPTEN_KEEPALIVE void shieldclimb_set_paused(int paused) {
    if (!g_game || !g_game->loop) return;
    g_game->loop->SetPaused(paused != 0);
}

// A JSON line: the active scene, the master scene's panel, the stored stage and coins.
EMSCRIPTEN_KEEPALIVE const char* shieldclimb_state() {
    static std::string text;
    if (!g_game || !g_game->engine) return "{}";
    sc::Engine& engine = *g_game->engine;
    const sc::Scene* scene = engine.Scenes().GetActiveScene();
    const auto* ui = engine.FindObjectOfType<sc::MasterUIManager>();
    text = fmt::format(
        R"({{"scene":"{}","panel":{},"stage":{},"coins":{},"frames":{},"advice":"{}","time":{}}})",
        scene ? scene->Name() : "", ui ? static_cast<int>(ui->CurrentPanel()) : -1,
        sc::Prefs::Secure().GetInt("Stage", 1), sc::Prefs::Secure().GetInt("Coin", 0),
        g_game->frames, g_game->adviseClimb ? "climb" : "guard", sc::Time::UnscaledSeconds());
    return text.c_str();
}

// Where the active control named `name` is, as fractions of the canvas from its top left:
// {"found":false} when no such control is shown.
EMSCRIPTEN_KEEPALIVE const char* shieldclimb_control(const char* name) {
    static std::string text;
    text = R"({"found":false})";
    if (!g_game || !g_game->engine || !name) return text.c_str();
    const glm::vec2 drawable = glm::max(glm::vec2(g_game->window.DrawableSize()), glm::vec2(1.0f));
    for (sc::RectTransform* rect : g_game->engine->FindObjectsOfType<sc::RectTransform>()) {
        sc::GameObject& object = rect->GetGameObject();
        if (object.Name() != name || !object.ActiveInHierarchy()) continue;
        const glm::vec2 at = rect->ScreenRect().Center();
        text = fmt::format(R"({{"found":true,"x":{},"y":{}}})", at.x / drawable.x,
                           1.0f - at.y / drawable.y);
        break;
    }
    return text.c_str();
}
}

int main() {
    shieldclimb_link_audio_runtime();
    sc::GameLayers::Define();
    sc::DataPaths::SetAssetsDir(kAssetsDir);
    sc::DataPaths::SetDataDir(kDataDir);
    sc::PrepareSharedSoundInBackground();
    g_game = new WebGame();
    g_game->engine = std::make_unique<sc::Engine>(FreshSeed());
    sc::ServicesKit::Get().Configure(sc::AdsMode::Interactive, sc::DataPaths::DataDir().string());
    sc::RegisterGameScenes(g_game->engine->Scenes());
    sc::WindowSettings settings;
    // The canvas is sized by the page (the whole viewport); SDL follows it.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth >= 1.0 && cssHeight >= 1.0)
        settings.size = {static_cast<int>(cssWidth), static_cast<int>(cssHeight)};
    settings.preferGles = true;
    if (!g_game->window.Open(settings)) {
        sc::Log::Error("web: {}", g_game->window.Error());
        return 1;
    }
    const glm::ivec2 drawable = g_game->window.DrawableSize();
    sc::Screen::SetSize(drawable.x, drawable.y);
    g_game->engine->GetSystem<sc::AudioEngine>().SetBackend(
        std::make_unique<sc::SdlAudioBackend>());
    if (!g_game->pipeline.Init()) {
        sc::Log::Error("web: the renderer could not start");
        return 1;
    }
    g_game->engine->Scenes().LoadScene(
        g_game->engine->Scenes().NameOfBuildIndex(sc::SplashSceneBuilder::kBuildIndex));
    g_game->loop =
        std::make_unique<sc::GameLoop>(*g_game->engine, g_game->window, g_game->pipeline);
    g_game->loop->Begin();
    g_game->engine->GetSystem<sc::HapticsSystem>().SetDevice(std::make_unique<sc::WebHaptics>());
    EM_ASM({
        if (Module.shieldclimbStarted) Module.shieldclimbStarted();
    });
    emscripten_set_main_loop(OneFrame, 0, false);
    return 0;
}
