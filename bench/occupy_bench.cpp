#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/render_frame_builder.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_draw_list.h"
#include "occupy/occupy_ambient_objects.h"
#include "occupy/occupy_manager.h"
#include "scenes/scene_registry.h"

namespace sc {
namespace {

constexpr int kWagons = 3;

// The occupy map at its fullest: every castle at level 10 on its highest land, a population
// that opens them all, three wagons on the road, the tax bubbles running.
class FullMap {
  public:
    FullMap()
        : dir_(std::filesystem::temp_directory_path() /
               ("sc_occupy_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        DataPaths::SetDataDir(dir_);
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BENCH_ASSETS);
        Prefs::Open(dir_);
        Screen::SetSize(1080, 1920);
        Prefs& store = Prefs::Secure();
        store.SetInt(OccupyManager::kPopulationKey, 1000000);
        for (int i = 0; i < OccupyManager::kCastleSlots; ++i) {
            store.SetInt(OccupyManager::CastleLevelKey(i), OccupyManager::kMaxCastleLevel);
            store.SetInt(OccupyManager::CastleLandLevelKey(i), 8);
        }
        engine_ = std::make_unique<Engine>();
        RegisterGameScenes(engine_->Scenes());
        engine_->Scenes().LoadScene("Occupy");
        for (int i = 0; i < 60; ++i) engine_->Tick(HeadlessFrame::kSeconds);
        auto* ambient = GameObject::Find("Ambient")->GetComponent<OccupyAmbientObjects>();
        for (int i = 0; i < kWagons; ++i) ambient->CreateWagon();
        engine_->Tick(HeadlessFrame::kSeconds);
    }
    ~FullMap() {
        engine_.reset();
        Prefs::Close();
        std::filesystem::remove_all(dir_);
    }
    Engine& engine() { return *engine_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

// One frame of game logic: bubbles, tweens, wagons, camera, animators.
void BM_OccupyFrame_FiveCastlesAtTen_ThreeWagons(benchmark::State& state) {
    FullMap map;
    for (auto _ : state) map.engine().Tick(HeadlessFrame::kSeconds);
}
BENCHMARK(BM_OccupyFrame_FiveCastlesAtTen_ThreeWagons)->Unit(benchmark::kMicrosecond);

// The whole CPU side of a frame: the logic, then what the renderer is handed (meshes
// batched and culled, the UI laid out).
void BM_OccupyFrameWithDrawLists_FiveCastlesAtTen_ThreeWagons(benchmark::State& state) {
    FullMap map;
    RenderFrameBuilder builder;
    RenderFrame frame;
    UiDrawList ui;
    for (auto _ : state) {
        map.engine().Tick(HeadlessFrame::kSeconds);
        builder.Build(map.engine(), frame);
        ui.Build();
        benchmark::DoNotOptimize(ui.Items().data());
    }
    state.counters["meshes"] = builder.LastStats().meshRenderers;
    state.counters["batches"] = builder.LastStats().batches;
    state.counters["culled"] = builder.LastStats().culled;
    state.counters["ui_items"] = static_cast<double>(ui.Items().size());
}
BENCHMARK(BM_OccupyFrameWithDrawLists_FiveCastlesAtTen_ThreeWagons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc
