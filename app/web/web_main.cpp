// The browser build's program: the game's first scene in the page's canvas, one frame per
// display frame. The page's glue (web/shieldclimb.js) has mounted the saved data folder and
// taken the one-playing-tab lock before this runs.
#include <chrono>
#include <cstdint>
#include <iterator>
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
#include "engine/platform/drawing_scale_governor.h"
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
    // The drawing buffer's scale, lowered while frames run long (drawing a phone's full
    // resolution in software can cost several frames) and raised again once they are quick.
    sc::DrawingScaleGovernor drawingScale;
    double lastFrameAt = 0.0;
    // The frames are judged once the start's own work between them (the sound) is done, and
    // never during a run.
    bool startWorkDone = false;
    bool inRun = false;
};

WebGame* g_game = nullptr;

std::uint64_t FreshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The page sizes the canvas's drawing buffer; it takes the scale from here. Judged and changed
// between runs only: the browser makes the buffer again on a change, which under load holds the
// page for a tenth of a second or more, and no run should meet that.
void FollowDrawingScale() {
    const double now = emscripten_get_now();
    const double frameMs = g_game->lastFrameAt > 0.0 ? now - g_game->lastFrameAt : 0.0;
    g_game->lastFrameAt = now;
    if (!g_game->startWorkDone || g_game->inRun) return;
    if (!g_game->drawingScale.OnFrame(frameMs)) return;
    EM_ASM(
        {
            if (Module.shieldclimbSetDrawingScale) Module.shieldclimbSetDrawingScale($0);
        },
        g_game->drawingScale.Scale());
}

void OneFrame() {
    FollowDrawingScale();
    if (!g_game->loop->Frame()) {
        g_game->loop->End();
        emscripten_cancel_main_loop();
        return;
    }
    ++g_game->frames;
    const auto* ui = g_game->engine->FindObjectOfType<sc::MasterUIManager>();
    g_game->inRun = ui && ui->CurrentPanel() == sc::MASTER_UI_PANEL::IN_GAME;
    g_game->adviseClimb =
        g_game->inRun && g_game->adviser.WantsToClimb(sc::Time::UnscaledSeconds());
}

// The sound bank and music are made in slices of this much work, each its own task between the
// display frames, while the splash shows: in one piece they held the page for 0.3-0.5 s.
constexpr std::chrono::milliseconds kSoundSlice{8};

void MakeSoundSlice(void*) {
    if (sc::ContinueSharedSound(kSoundSlice))
        emscripten_async_call(MakeSoundSlice, nullptr, 0);
    else
        g_game->startWorkDone = true;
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
        R"({{"scene":"{}","panel":{},"stage":{},"coins":{},"frames":{},"advice":"{}","time":{},"drawingScale":{}}})",
        scene ? scene->Name() : "", ui ? static_cast<int>(ui->CurrentPanel()) : -1,
        sc::Prefs::Secure().GetInt("Stage", 1), sc::Prefs::Secure().GetInt("Coin", 0),
        g_game->frames, g_game->adviseClimb ? "climb" : "guard", sc::Time::UnscaledSeconds(),
        g_game->drawingScale.Scale());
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

namespace {

// The start is made of steps, each its own task, so that none holds the page for long (window
// and WebGL, the audio device, the shaders each cost some tens of milliseconds under load).
// False when the game cannot start.
bool StartEngine() {
    g_game = new WebGame();
    g_game->engine = std::make_unique<sc::Engine>(FreshSeed());
    return true;
}

bool StartServices() {
    sc::ServicesKit::Get().Configure(sc::AdsMode::Interactive, sc::DataPaths::DataDir().string());
    sc::RegisterGameScenes(g_game->engine->Scenes());
    return true;
}

bool StartWindow() {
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
        return false;
    }
    const glm::ivec2 drawable = g_game->window.DrawableSize();
    sc::Screen::SetSize(drawable.x, drawable.y);
    return true;
}

// The driver first, the device (the page's audio context) in the next step.
bool StartAudioDriver() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        sc::Log::Warn("web: the audio driver did not start ({})", SDL_GetError());
    return true;
}

bool StartAudio() {
    g_game->engine->GetSystem<sc::AudioEngine>().SetBackend(
        std::make_unique<sc::SdlAudioBackend>());
    return true;
}

bool StartLoop() {
    if (!g_game->pipeline.Init()) {
        sc::Log::Error("web: the renderer could not start");
        return false;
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
    emscripten_async_call(MakeSoundSlice, nullptr, 0);
    return true;
}

constexpr bool (*kStartSteps[])() = {StartEngine,      StartServices, StartWindow,
                                     StartAudioDriver, StartAudio,    StartLoop};

void StartStep(void* index) {
    const auto step = reinterpret_cast<std::uintptr_t>(index);
    if (!kStartSteps[step]()) return;
    if (step + 1 < std::size(kStartSteps))
        emscripten_async_call(StartStep, reinterpret_cast<void*>(step + 1), 0);
}

}  // namespace

int main() {
    shieldclimb_link_audio_runtime();
    sc::GameLayers::Define();
    sc::DataPaths::SetAssetsDir(kAssetsDir);
    sc::DataPaths::SetDataDir(kDataDir);
    // Queued here and made a slice at a time once the loop runs.
    sc::PrepareSharedSoundInBackground();
    StartStep(nullptr);
    return 0;
}
