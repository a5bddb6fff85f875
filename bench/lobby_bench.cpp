#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/data_paths.h"
#include "levels/level_catalogue_preload.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/sound_bank.h"
#include "services/kit/services_kit.h"

namespace sc {
namespace {

std::string ScratchDataDir() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("shieldclimb-bench-" + std::to_string(::getpid())) / "lobby";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void PrepareAssets() {
    Log::SetLevel("warn");
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BENCH_ASSETS);
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);  // as sim plays
}

// The frame that builds the lobby (the master scene), headless: with the shipped levels read
// ahead, as the splash does while its logo shows (arg 1), or read in the frame (arg 0).
void BM_LobbyBuildFrame(benchmark::State& state) {
    PrepareAssets();
    const bool readAhead = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = ScratchDataDir();
        {
            Engine engine;
            ServicesKit::Get().Configure(AdsMode::Complete, dir);
            RegisterGameScenes(engine.Scenes());
            if (readAhead) LevelCataloguePreload::Shared().Finish();
            engine.Scenes().LoadScene(MasterScene::kBuildIndex);
            state.ResumeTiming();
            engine.Tick(HeadlessFrame::kSeconds);
            state.PauseTiming();
            ServicesKit::Get().analytics.WaitForWorker();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LobbyBuildFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The splash's slices of the level reading: the longest one is what a frame behind the logo
// pays at most.
void BM_LevelCatalogueSlices(benchmark::State& state) {
    PrepareAssets();
    double longest = 0.0;
    int slices = 0;
    for (auto _ : state) {
        LevelCataloguePreload preload;
        slices = 0;
        bool more = true;
        while (more) {
            const auto start = std::chrono::steady_clock::now();
            more = preload.Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++slices;
        }
        benchmark::DoNotOptimize(preload.Take());
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = slices;
}
BENCHMARK(BM_LevelCatalogueSlices)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sc
