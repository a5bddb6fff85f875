#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "headless/headless_runner.h"
#include "scenes/sound_bank.h"

namespace sc {
namespace {

// The busiest stage we know of: seed 54, stage 20, the shield up all the time, so shots keep
// coming for the whole run and nothing ends it early.
constexpr int kBusiestStage = 20;
constexpr std::uint64_t kBusiestSeed = 54;
constexpr float kWindowSeconds = 30.0f;

std::string ScratchDataDir(const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("shieldclimb-bench-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

HeadlessRunner::Options BusiestStage(float seconds) {
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BENCH_ASSETS);
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);  // as sim plays
    HeadlessRunner::Options options;
    options.stage = kBusiestStage;
    options.seed = kBusiestSeed;
    options.inputMode = HeadlessRunner::InputMode::Release;
    options.maxSeconds = seconds;
    options.seedByStage = true;  // as `sim` plays it
    return options;
}

// The median tick of `seconds` of play from `from` (seconds into play).
double WindowMedianUs(const std::vector<float>& ticks, float frameSeconds, float from,
                      float seconds) {
    const auto first = static_cast<std::size_t>(from / frameSeconds);
    const auto last =
        std::min(ticks.size(), first + static_cast<std::size_t>(seconds / frameSeconds));
    if (first >= last) return 0.0;
    return HeadlessRunner::Percentile({ticks.begin() + static_cast<std::ptrdiff_t>(first),
                                       ticks.begin() + static_cast<std::ptrdiff_t>(last)},
                                      0.5);
}

// The counters of one stage run, per tick of play: p50 and p99, the medians of the first and
// the last 30 s (a stage should cost the same at its end as at its start), heap allocations
// per frame and the speed-up over real time of the whole run, boot included.
void RunAndReport(benchmark::State& state, HeadlessRunner::Options options, const char* scratch) {
    Log::SetLevel("warn");
    HeadlessRunner::Result result;
    for (auto _ : state) {
        options.dataDir = ScratchDataDir(scratch);
        result = HeadlessRunner::Run(options);
    }
    const auto& ticks = result.playTickMicros;
    const float frame = options.frameSeconds;
    const float played = static_cast<float>(ticks.size()) * frame;
    state.counters["tick_p50_us"] = result.tickP50Us;
    state.counters["tick_p99_us"] = result.tickP99Us;
    state.counters["first30s_p50_us"] = WindowMedianUs(ticks, frame, 0.0f, kWindowSeconds);
    state.counters["last30s_p50_us"] =
        WindowMedianUs(ticks, frame, std::max(0.0f, played - kWindowSeconds), kWindowSeconds);
    state.counters["allocs_per_frame"] = result.allocationsPerFrame;
    state.counters["sim_x_realtime"] =
        result.wallSeconds > 0.0 ? result.simSeconds / result.wallSeconds : 0.0;
    state.counters["frames"] = static_cast<double>(ticks.size());
    state.counters["blocks"] = result.blocks;  // the same run as `sim` prints, to compare
}

// Logic and physics of a whole 180 s stage, headless, as `sim` plays it.
void BM_BusiestStage180s(benchmark::State& state) {
    RunAndReport(state, BusiestStage(180.0f), "busiest");
}
BENCHMARK(BM_BusiestStage180s)->Unit(benchmark::kMillisecond)->Iterations(3);

HeadlessRunner::Options StageUnderFire(int stage, HeadlessRunner::InputMode input, float seconds) {
    HeadlessRunner::Options options = BusiestStage(seconds);
    options.stage = stage;
    options.seed = 1;
    options.inputMode = input;
    return options;
}

// A stage played as `sim --stage 40 --input bot` plays it: climbing, blocking, kills.
void BM_Stage40PlayedByTheBot(benchmark::State& state) {
    RunAndReport(state, StageUnderFire(40, HeadlessRunner::InputMode::Bot, 180.0f), "bot40");
}
BENCHMARK(BM_Stage40PlayedByTheBot)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten minutes with the shield up on stages whose shots miss (stage 9) and whose arrows stick
// in the shield (stage 7): the last 30 s must cost what the first did.
void BM_LongStageShotsMiss600s(benchmark::State& state) {
    RunAndReport(state, StageUnderFire(9, HeadlessRunner::InputMode::Release, 600.0f), "miss9");
}
BENCHMARK(BM_LongStageShotsMiss600s)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongStageArrowsStick600s(benchmark::State& state) {
    RunAndReport(state, StageUnderFire(7, HeadlessRunner::InputMode::Release, 600.0f), "stick7");
}
BENCHMARK(BM_LongStageArrowsStick600s)->Unit(benchmark::kMillisecond)->Iterations(1);

// From building the engine to the start of play: scenes, levels, sound, services.
void BM_HeadlessBootToPlay(benchmark::State& state) {
    Log::SetLevel("warn");
    HeadlessRunner::Options options = BusiestStage(0.02f);
    double boot = 0.0;
    for (auto _ : state) {
        options.dataDir = ScratchDataDir("boot");
        boot = HeadlessRunner::Run(options).bootSeconds;
    }
    state.counters["boot_ms"] = boot * 1000.0;
}
BENCHMARK(BM_HeadlessBootToPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sc
