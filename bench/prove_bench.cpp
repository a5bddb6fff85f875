#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/scratch_dir.h"
#include "headless/headless_runner.h"
#include "headless/level_prover.h"
#include "scenes/sound_bank.h"

namespace sc {
namespace {

void PrepareAsTheLevelsCommandsDo() {
    Log::SetLevel("warn");
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BENCH_ASSETS);
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);
}

// `sim --stage 40 --input person --timing`: the tick, and apart the person's own share (its
// sight and decision) and the game's.
void BM_Stage40PlayedByThePerson(benchmark::State& state) {
    PrepareAsTheLevelsCommandsDo();
    HeadlessRunner::Options options;
    options.stage = 40;
    options.seed = 1;
    options.seedByStage = true;
    options.inputMode = HeadlessRunner::InputMode::Person;
    HeadlessRunner::Result result;
    for (auto _ : state) {
        const ScratchDir data("prove-bench");
        options.dataDir = data.Path().string();
        result = HeadlessRunner::Run(options);
    }
    state.counters["tick_p50_us"] = result.tickP50Us;
    state.counters["tick_p99_us"] = result.tickP99Us;
    state.counters["input_p50_us"] = result.inputP50Us;
    state.counters["input_p99_us"] = result.inputP99Us;
    state.counters["game_p50_us"] = result.gameTickP50Us;
    state.counters["allocs_per_frame"] = result.allocationsPerFrame;
    state.counters["frames"] = static_cast<double>(result.frames);
}
BENCHMARK(BM_Stage40PlayedByThePerson)->Unit(benchmark::kMillisecond)->Iterations(3);

// What one run of a proof costs: the shipped normal levels 1-12 over seeds 1-5 played by the
// person, one after another in this process (each run builds its engine from the lobby on).
void BM_ProofRunsOfTwelveLevels(benchmark::State& state) {
    PrepareAsTheLevelsCommandsDo();
    LevelDataList levels;
    for (const auto& level : LevelProver::ShippedLevels())
        if (level->m_strName.rfind("Stage_normal_", 0) == 0 && levels.size() < 12)
            levels.push_back(level);
    constexpr int kSeeds = 5;
    int clears = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const ScratchDir scratch("prove-bench");
        const auto start = std::chrono::steady_clock::now();
        clears = 0;
        for (const LevelProver::Proof& proof :
             LevelProver::Prove(levels, kSeeds, 1, scratch.Path()))
            clears += proof.clears;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double runs = static_cast<double>(levels.size() * kSeeds);
    state.counters["ms_per_run"] = seconds * 1000.0 / runs;
    state.counters["runs"] = runs;
    state.counters["clears"] = clears;
}
BENCHMARK(BM_ProofRunsOfTwelveLevels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace sc
