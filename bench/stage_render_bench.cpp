
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "frame_cpu.h"
#include "headless/stage_preview.h"
#include "offscreen_target.h"

namespace sc {
namespace {

constexpr glm::ivec2 kSize{1080, 1920};
constexpr int kBusiestStage = 20;  // 43 floors, the in-game HUD over it
constexpr float kPlaySeconds = 12.0f;

// The real game drawn: stage 20 some seconds into play with the guarding bot, through the
// same pipeline the window uses, into an offscreen 1080x1920 target (llvmpipe on these
// machines). One engine, window and pipeline shared by the benchmarks of this program.
struct StageRenderBench {
    StageRenderBench() {
        Log::SetLevel("warn");
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BENCH_ASSETS);
        if (!gl.Open(kSize)) return;
        pipeline = gl.pipeline.get();
        target = gl.target.get();
        StagePreview::Script script;
        script.stage = kBusiestStage;
        script.playSeconds = kPlaySeconds;
        ready = StagePreview::Play(engine, script);
    }
    Engine engine;
    OffscreenTarget gl;
    RenderPipeline* pipeline = nullptr;
    GlFramebuffer* target = nullptr;
    bool ready = false;
};

StageRenderBench& Bench() {
    static StageRenderBench* bench = new StageRenderBench();  // GL state outlives the runs
    return *bench;
}

void Report(benchmark::State& state, std::uint64_t allocations, bool drawn) {
    const RenderPipeline::Stats& stats = Bench().pipeline->LastStats();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["batches"] = stats.scene.batches;
    state.counters["mesh_renderers"] = stats.scene.meshRenderers;
    if (!drawn) return;
    state.counters["draw_calls"] = stats.gpu.drawCalls;
    state.counters["instances"] = stats.gpu.instances;
}

// Main-thread CPU of turning the scenes into a frame: no GL.
void BM_Stage20BuildFrame(benchmark::State& state) {
    StageRenderBench& b = Bench();
    if (!b.ready) return state.SkipWithError("no GL context or no stage");
    b.pipeline->BuildFrame(b.engine);
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) b.pipeline->BuildFrame(b.engine);
    Report(state, AllocationCounter::Count() - before, false);
}
BENCHMARK(BM_Stage20BuildFrame)->Unit(benchmark::kMicrosecond);

// Renders frames into the offscreen target, ending each with `endFrame` (glFlush hands the
// frame to the driver; glFinish also waits until it is drawn).
void RenderFrames(benchmark::State& state, void (*endFrame)()) {
    StageRenderBench& b = Bench();
    if (!b.ready) return state.SkipWithError("no GL context or no stage");
    b.target->Bind();
    b.pipeline->Render(b.engine, kSize);
    glFinish();
    const std::uint64_t before = AllocationCounter::Count();
    const FrameCpu cpu;
    for (auto _ : state) {
        b.pipeline->Render(b.engine, kSize);
        endFrame();
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    glFinish();
    cpu.Report(state);
    Report(state, allocations, true);
}

// Building and handing the frame to GL, without waiting for the driver to draw it.
void BM_Stage20BuildAndSubmitFrame(benchmark::State& state) {
    RenderFrames(state, [] { glFlush(); });
}
BENCHMARK(BM_Stage20BuildAndSubmitFrame)->Unit(benchmark::kMicrosecond);

// The whole frame until the driver has drawn it: what the pixels cost as well as the submit.
void BM_Stage20DrawFrame(benchmark::State& state) {
    RenderFrames(state, [] { glFinish(); });
}
BENCHMARK(BM_Stage20DrawFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace sc
