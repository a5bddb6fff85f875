/*
 * Times how long a render pipeline takes on a made-up scene: a 40-floor castle with projectiles,
 * two cameras and a panel of UI widgets, drawn offscreen at 1080x1920. The scene is built once, on
 * the first call to Bench(), and nothing moves it afterwards, so each iteration works on the same
 * input. Three benchmarks share it and differ in where they stop: after building the frame on the
 * CPU, after handing it to GL, or after GL has finished drawing. Each one checks `ready` first,
 * because the pipeline and target pointers stay null when the GL context could not be opened.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/anim/trail_renderer.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_framebuffer.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame_cpu.h"
#include "offscreen_target.h"

namespace sc {
namespace {

constexpr int kFloors = 40;
constexpr int kProjectiles = 50;
constexpr float kFloorHeight = 2.5f;
constexpr glm::ivec2 kSize{1080, 1920};

// The position is set after parenting. The castle root is never moved, so the coordinates passed
// for its parts are also their world coordinates.
void AddMesh(const char* name, const char* mesh, const char* material, glm::vec3 at,
             glm::vec3 scale, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(mesh, material);
}

// Creates 212 mesh objects: 40 floors of 4, the top, the flag and 50 projectiles. The material
// names registered first are the ones the AddMesh calls refer to.
void BuildCastle() {
    MaterialLibrary::Set("bench_stone",
                         Material{{0.7f, 0.68f, 0.62f}, {0.3f, 0.3f, 0.35f}, {}, 1.0f});
    MaterialLibrary::Set("bench_stone_dark",
                         Material{{0.5f, 0.48f, 0.45f}, {0.2f, 0.2f, 0.25f}, {}, 1.0f});
    MaterialLibrary::Set("bench_wood", Material{{0.7f, 0.5f, 0.25f}, {0.3f, 0.2f, 0.1f}, {}, 1.0f});
    MaterialLibrary::Set("bench_iron",
                         Material{{0.3f, 0.3f, 0.32f}, {0.1f, 0.1f, 0.12f}, {}, 1.0f});
    GameObject::Create("Sky")->AddComponent<SkyRenderer>();
    GameObject* castle = GameObject::Create("Castle");
    Transform* root = &castle->GetTransform();
    // Floor f starts at f * 2.5, so floor 39 starts at 97.5 and the top sits at 100. The wall's
    // 1.25 offset and 2.5 height are kFloorHeight written out as literals; change them together or
    // the walls gap or overlap. Stone and ladder side alternate with f: even floors are dark with
    // the ladder at x = -1.45.
    for (int f = 0; f < kFloors; ++f) {
        const float y = f * kFloorHeight;
        const char* stone = f % 2 ? "bench_stone" : "bench_stone_dark";
        AddMesh("Wall", "bevelled_box", stone, {0.0f, y + 1.25f, 0.0f}, {3.4f, 2.5f, 2.0f}, root);
        AddMesh("Ledge", "box", "bench_stone_dark", {0.0f, y, -1.05f}, {3.6f, 0.2f, 0.3f}, root);
        AddMesh("Window", "box", "bench_iron", {0.0f, y + 1.4f, -1.01f}, {0.5f, 0.8f, 0.05f}, root);
        AddMesh("Ladder", "ladder", "bench_wood", {f % 2 ? 1.45f : -1.45f, y, -2.0f},
                glm::vec3(1.0f), root);
    }
    AddMesh("Top", "crenellated_top", "bench_stone", {0.0f, kFloors * kFloorHeight, 0.0f},
            {3.6f, 1.5f, 2.2f}, root);
    AddMesh("Flag", "flag", "bench_wood", {0.0f, kFloors * kFloorHeight + 1.5f, 0.0f},
            glm::vec3(2.0f), root);

    // Projectiles spread over the view around floor 20: arrows, barrels and cannonballs.
    const float viewY = 20.0f * kFloorHeight;
    // Shot 0 is at (-2.5, 45) and shot 49 at (2.4, 54.8), a diagonal around the main camera's
    // height of 50. The remainder of i gives 17 arrows, 17 barrels and 16 balls.
    for (int i = 0; i < kProjectiles; ++i) {
        const glm::vec3 at{-2.5f + 0.1f * i, viewY - 5.0f + 0.2f * i, -2.5f};
        switch (i % 3) {
            case 0:
                AddMesh("Arrow", "cylinder", "bench_wood", at, {0.05f, 0.8f, 0.05f});
                break;
            case 1:
                AddMesh("Barrel", "cylinder", "bench_wood", at, {0.5f, 0.6f, 0.5f});
                break;
            default:
                AddMesh("Ball", "sphere", "bench_iron", at, glm::vec3(0.4f));
                break;
        }
    }

    GameObject* cameras = GameObject::Create("Cameras");
    GameObject* main = GameObject::Create("Main Camera", &cameras->GetTransform());
    main->SetTag("MainCamera");
    main->GetTransform().SetPosition({0.0f, viewY, -10.0f});
    main->AddComponent<Camera>().orthographicSize = 6.0f;
    // The second camera looks at height 75, 25 units above the main one, so the pipeline has a
    // second view to cull and draw in every frame.
    GameObject* inset = GameObject::Create("Enemy Camera", &cameras->GetTransform());
    inset->GetTransform().SetPosition({1.45f, 30.0f * kFloorHeight, -10.0f});
    auto& insetCamera = inset->AddComponent<Camera>();
    insetCamera.orthographicSize = 1.5f;
    insetCamera.depth = 1.0f;
    insetCamera.rect = {0.65f, 0.75f, 0.3f, 0.2f};
    insetCamera.clearFlags = Camera::ClearFlags::SolidColor;
    auto& border =
        GameObject::Create("Border", &inset->GetTransform())->AddComponent<SpriteRenderer>();
    border.shape = SpriteRenderer::Shape::Frame;
    border.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    border.size = {3.0f, 3.0f};
}

// Adds 30 images and 11 texts under one canvas, mixing plain, horizontally filled and radially
// filled shapes.
void BuildUiPanel() {
    GameObject* canvasObject = GameObject::Create("UI");
    RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Canvas>();
    Transform* root = &canvasObject->GetTransform();
    // Both anchors are the same point, so the size delta alone sets the size. The image is
    // returned by reference so that the caller can set its fill afterwards.
    auto image = [&](glm::vec2 anchor, glm::vec2 size, Image::Shape shape) -> Image& {
        GameObject* go = GameObject::Create("Image", root);
        RectTransform& rt = RectTransform::Of(*go);
        rt.SetAnchors(anchor, anchor);
        rt.SetSizeDelta(size);
        auto& img = go->AddComponent<Image>();
        img.shape = shape;
        img.color = {0.2f, 0.2f, 0.3f, 0.8f};
        return img;
    };
    auto text = [&](glm::vec2 anchor, const std::string& value) {
        GameObject* go = GameObject::Create("Text", root);
        RectTransform& rt = RectTransform::Of(*go);
        rt.SetAnchors(anchor, anchor);
        rt.SetSizeDelta({400.0f, 80.0f});
        go->AddComponent<Text>(value).fontSize = 48.0f;
    };
    for (int i = 0; i < 20; ++i)
        image({0.1f + 0.04f * i, 0.95f}, {60.0f, 60.0f}, Image::Shape::RoundedRect);
    Image& fever = image({0.5f, 0.05f}, {900.0f, 60.0f}, Image::Shape::RoundedRect);
    fever.fillMethod = Image::FillMethod::Horizontal;
    fever.fillAmount = 0.6f;
    Image& ring = image({0.85f, 0.5f}, {160.0f, 160.0f}, Image::Shape::Circle);
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = 0.3f;
    for (int i = 0; i < 8; ++i)
        image({0.5f, 0.2f + 0.08f * i}, {700.0f, 120.0f}, Image::Shape::RoundedRect);
    text({0.5f, 0.9f}, "STAGE 20");
    text({0.2f, 0.85f}, "12345");
    text({0.5f, 0.12f}, "Hold to climb");
    // Uses the same anchors as the eight wide panels above, from 0.2 to 0.76, so each entry lies
    // on its panel.
    for (int i = 0; i < 8; ++i) text({0.5f, 0.2f + 0.08f * i}, "Menu entry " + std::to_string(i));
}

// One engine, window and pipeline shared by the benchmarks of this program.
struct RenderBench {
    // An early return leaves `ready` false and both pointers null. The scene is built inside its
    // own block so that the BuildScope ends before the engine's single tick, which runs before
    // anything is measured.
    RenderBench() {
        if (!gl.Open(kSize)) return;
        pipeline = gl.pipeline.get();
        target = gl.target.get();
        {
            BuildScope scope;
            BuildCastle();
            BuildUiPanel();
        }
        engine.Tick(1.0f / 60.0f);
        ready = true;
    }
    Engine engine;
    OffscreenTarget gl;
    RenderPipeline* pipeline = nullptr;
    GlFramebuffer* target = nullptr;
    bool ready = false;
};

// A failed setup is kept as well: later calls return the same object with `ready` false instead of
// trying again.
RenderBench& Bench() {
    static RenderBench* bench = new RenderBench();  // GL state must outlive the benchmarks
    return *bench;
}

// The figures describe the last frame only, not a sum over iterations. Pass `drawn` as false when
// the benchmark submits nothing, since the GPU counts would then not be its own.
void Report(benchmark::State& state, const RenderPipeline::Stats& stats, bool drawn = true) {
    if (drawn) {
        state.counters["draw_calls"] = stats.gpu.drawCalls;
        state.counters["instances"] = stats.gpu.instances;
    }
    state.counters["batches"] = stats.scene.batches;
    state.counters["culled"] = stats.scene.culled;
    state.counters["ui_items"] = stats.uiItems;
}

void BM_BuildFrame(benchmark::State& state) {
    RenderBench& b = Bench();
    if (!b.ready) return state.SkipWithError("no GL context");
    for (auto _ : state) b.pipeline->BuildFrame(b.engine);
    Report(state, b.pipeline->LastStats(), false);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildAndSubmitFrame(benchmark::State& state) {
    RenderBench& b = Bench();
    if (!b.ready) return state.SkipWithError("no GL context");
    b.target->Bind();
    const FrameCpu cpu;
    for (auto _ : state) {
        b.pipeline->Render(b.engine, kSize);
        glFlush();
    }
    // Waits for the frames still queued, outside the timed loop, so they do not run on into the
    // next benchmark.
    glFinish();
    cpu.Report(state);
    Report(state, b.pipeline->LastStats());
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMicrosecond);

void BM_FullFrameOnLlvmpipe(benchmark::State& state) {
    RenderBench& b = Bench();
    if (!b.ready) return state.SkipWithError("no GL context");
    b.target->Bind();
    const FrameCpu cpu;
    for (auto _ : state) {
        b.pipeline->Render(b.engine, kSize);
        // Waiting inside the loop makes each iteration include the drawing itself, and no frame
        // overlaps the next. The driver is whichever one the context provides; nothing here
        // selects it.
        glFinish();
    }
    cpu.Report(state);
    Report(state, b.pipeline->LastStats());
}
BENCHMARK(BM_FullFrameOnLlvmpipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc
