/*
 * Times the synthesis of the full sound bank and of the music track, building each afresh in every
 * iteration and reporting milliseconds.
 */
#include <benchmark/benchmark.h>

#include "scenes/sound_bank.h"

namespace sc {
namespace {

// What start-up pays to synthesize every effect of the game.
void BM_BuildSoundBank(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto bank = BuildSoundBank();
        // Starts over in each iteration, so the counter gives the samples of one bank, not a sum.
        samples = 0;
        for (const auto& clip : bank) samples += clip->Samples().size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond);

void BM_BuildMusicTrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildMusicTrack());
}
BENCHMARK(BM_BuildMusicTrack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc
