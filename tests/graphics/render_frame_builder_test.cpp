/*
 * Checks how a scene of cameras, meshes, sprites and a sky is turned into a RenderFrame. A test
 * fills the fixture's engine through AddCamera and AddMesh, or by creating sprite objects itself,
 * then calls Build and inspects the views. Views come in camera depth order; a view holds opaque
 * batches, transparent batches, shape vertices and an optional sky. The builder and frame are kept
 * between Build calls, so several tests build twice to check what is carried over.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/screen.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_frame_builder.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_library.h"
#include "engine/graphics/sprite_renderer.h"

namespace sc {
namespace {

class RenderFrameBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Portrait, 1080 / 1920 = 0.5625. With the cameras' half height of 5 the visible half
        // width is about 2.81, so objects at x = 2 are still in view.
        Screen::SetSize(1080, 1920);
        MaterialLibrary::Set("test_a", Material{});
        MaterialLibrary::Set("test_b", Material{{0.2f, 0.3f, 0.4f}, {0.1f, 0.1f, 0.1f}, {}, 1.0f});
        MaterialLibrary::Set("test_glass",
                             Material{{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {}, 0.5f});
    }

    // No rotation is set, and a camera at z = -10 then looks along +z, so objects at z = 0 are in
    // front of it. orthographicSize is half the visible height.
    Camera& AddCamera(const char* name, glm::vec3 at, float depth = 0.0f) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto& camera = go->AddComponent<Camera>();
        camera.orthographicSize = 5.0f;
        camera.depth = depth;
        return camera;
    }
    MeshRenderer& AddMesh(const char* mesh, const char* material, glm::vec3 at, int layer = 0) {
        GameObject* go = GameObject::Create("Mesh");
        go->GetTransform().SetPosition(at);
        go->SetLayer(layer);
        return go->AddComponent<MeshRenderer>(mesh, material);
    }
    int Instances(const RenderView& view) const {
        int n = 0;
        for (const MeshBatch& b : view.opaque) n += static_cast<int>(b.instances.size());
        return n;
    }
    // Returns the fixture's own frame, so a reference kept from one call shows the result of the
    // next. It does not tick the engine.
    RenderFrame& Build() {
        builder.Build(engine, frame);
        return frame;
    }

    // gtest makes a new fixture object for each test, so these three start fresh there, while
    // repeated Build calls inside one test reuse the same builder and frame.
    Engine engine;
    RenderFrameBuilder builder;
    RenderFrame frame;
};

TEST_F(RenderFrameBuilderTest, OneBatchPerMeshAndMaterial) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    // y runs from -4.0 to -4.0 + 0.2 * 39 = 3.8, so no box leaves the view and all 40 are counted.
    for (int i = 0; i < 40; ++i) AddMesh("box", "test_a", {0.0f, -4.0f + 0.2f * i, 0.0f});
    for (int i = 0; i < 5; ++i) AddMesh("box", "test_b", {1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) AddMesh("ladder", "test_a", {-1.0f, -2.0f, 0.0f});
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views.size(), 1u);
    ASSERT_EQ(f.views[0].opaque.size(), 3u);
    EXPECT_EQ(f.views[0].opaque[0].instances.size(), 40u);
    EXPECT_EQ(f.views[0].opaque[1].instances.size(), 5u);
    EXPECT_EQ(f.views[0].opaque[2].instances.size(), 3u);
    EXPECT_EQ(f.views[0].opaque[2].mesh, MeshLibrary::Get("ladder"));
}

// The frame is built from kept lists: what changes between two frames must still show in the
// second, and a frame like the last allocates nothing.
TEST_F(RenderFrameBuilderTest, ASecondFrameSeesWhatChangedAndRebuildsWithoutAllocating) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    for (int i = 0; i < 10; ++i) AddMesh("box", "test_a", {0.0f, -4.0f + 0.5f * i, 0.0f});
    MeshRenderer& glass = AddMesh("box", "test_glass", {1.0f, 0.0f, 0.0f});
    GameObject::Create("Sun")->AddComponent<SpriteRenderer>();
    // The first Build fills the kept lists, so the additions below test that they are refreshed.
    Build();
    MeshRenderer& late = AddMesh("ladder", "test_b", {-1.0f, 0.0f, 0.0f});
    engine.Tick(1.0f / 60.0f);
    // Two opaque batches: box with test_a and ladder with test_b. The glass box is in the
    // transparent list.
    ASSERT_EQ(Build().views[0].opaque.size(), 2u) << "a renderer made after a frame is drawn";
    EXPECT_EQ(frame.views[0].opaque[1].mesh, MeshLibrary::Get("ladder"));
    EXPECT_EQ(frame.views[0].transparent.size(), 1u);

    Destroy(&late.GetGameObject());
    glass.GetGameObject().SetActive(false);
    engine.Tick(1.0f / 60.0f);
    Build();
    ASSERT_EQ(frame.views[0].opaque.size(), 1u) << "a destroyed renderer is gone";
    EXPECT_EQ(Instances(frame.views[0]), 10);
    EXPECT_TRUE(frame.views[0].transparent.empty()) << "an inactive one is not drawn";

    // Placed last so that the checks above run even where allocations cannot be counted.
    if (!AllocationCounter::Active()) GTEST_SKIP() << "this build keeps its own operator new";
    const std::uint64_t before = AllocationCounter::Count();
    Build();
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_F(RenderFrameBuilderTest, MeshesOutsideTheViewAreCulledAndEdgesKept) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});  // sees y in [-5, 5]
    AddMesh("box", "test_a", {0.0f, 20.0f, 0.0f});
    // A box is 1 high, so this one reaches from 4.9 to 5.9: culling must go by bounds, not by the
    // centre.
    AddMesh("box", "test_a", {0.0f, 5.4f, 0.0f});    // pokes 0.1 into the view
    AddMesh("box", "test_a", {0.0f, 0.0f, -20.0f});  // behind the camera
    AddMesh("box", "test_a", {0.0f, 0.0f, 0.0f}).visible = false;
    const RenderFrame& f = Build();
    EXPECT_EQ(Instances(f.views[0]), 1);
    // The box above the view and the one behind the camera count; the hidden one is left out
    // without being counted.
    EXPECT_EQ(builder.LastStats().culled, 2);
}

TEST_F(RenderFrameBuilderTest, CullingMasksAndDepthOrderChooseWhatEachCameraDraws) {
    // Created first but with the greater depth, so the views cannot simply keep creation order.
    Camera& inset = AddCamera("Inset", {0.0f, 0.0f, -10.0f}, 1.0f);
    // A mask has one bit per layer: this camera takes layer 5 only, the other everything except
    // layer 5.
    inset.cullingMask = 1u << 5;
    Camera& main = AddCamera("Main", {0.0f, 0.0f, -10.0f}, 0.0f);
    main.cullingMask = ~(1u << 5);
    AddMesh("box", "test_a", {0.0f, 0.0f, 0.0f}, 0);
    AddMesh("box", "test_a", {1.0f, 0.0f, 0.0f}, 5);
    AddMesh("box", "test_a", {2.0f, 0.0f, 0.0f}, 5);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views.size(), 2u);
    EXPECT_EQ(Instances(f.views[0]), 1) << "the main camera (depth 0) draws first";
    EXPECT_EQ(Instances(f.views[1]), 2);
}

TEST_F(RenderFrameBuilderTest, TransparentMeshesDrawAfterOpaqueOnesFarthestFirst) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    AddMesh("box", "test_glass", {0.0f, 0.0f, 1.0f});
    AddMesh("box", "test_glass", {0.0f, 0.0f, 5.0f});
    // The material is opaque; the tint's alpha of 0.5 alone moves this mesh to the transparent
    // list.
    AddMesh("box", "test_a", {0.0f, 0.0f, 3.0f}).tint = {1.0f, 1.0f, 1.0f, 0.5f};
    const RenderFrame& f = Build();
    // The two glass boxes share mesh and material but stay separate, since one batch could not
    // have the box at z = 3 drawn between them.
    ASSERT_EQ(f.views[0].transparent.size(), 3u);
    EXPECT_TRUE(f.views[0].opaque.empty());
    // glm matrices are column-major, so column 3 is the translation.
    const auto z = [&](int i) { return f.views[0].transparent[i].instances[0].model[3].z; };
    EXPECT_FLOAT_EQ(z(0), 5.0f);
    EXPECT_FLOAT_EQ(z(1), 3.0f);
    EXPECT_FLOAT_EQ(z(2), 1.0f);
}

TEST_F(RenderFrameBuilderTest, SkyIsDrawnOnlyByCamerasClearingToTheSkybox) {
    // Keeps the default clear flags, which must therefore mean the skybox.
    Camera& sky = AddCamera("Sky", {0.0f, 0.0f, -10.0f});
    Camera& solid = AddCamera("Solid", {0.0f, 0.0f, -10.0f}, 1.0f);
    solid.clearFlags = Camera::ClearFlags::SolidColor;
    GameObject::Create("SkyObject")
        ->AddComponent<SkyRenderer>(glm::vec3(0, 0, 1), glm::vec3(1, 1, 1));
    const RenderFrame& f = Build();
    ASSERT_TRUE(f.views[0].sky.has_value());
    EXPECT_EQ(f.views[0].sky->top, glm::vec3(0, 0, 1));
    EXPECT_FALSE(f.views[1].sky.has_value());
    (void)sky;
}

TEST_F(RenderFrameBuilderTest, SpritesFollowSortingOrderThenDistance) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    auto sprite = [](float z, int order, glm::vec4 color) {
        GameObject* go = GameObject::Create("Sprite");
        go->GetTransform().SetPosition({0.0f, 0.0f, z});
        auto& s = go->AddComponent<SpriteRenderer>();
        s.sortingOrder = order;
        s.color = color;
        return &s;
    };
    sprite(1.0f, 2, {1, 0, 0, 1});
    sprite(1.0f, 0, {0, 1, 0, 1});
    sprite(8.0f, 0, {0, 0, 1, 1});
    sprite(0.0f, 9, {1, 1, 1, 1})->visible = false;
    const RenderFrame& f = Build();
    // Three visible sprites of six vertices each, so sprites begin at 0, 6 and 12. The red one
    // comes last by its order of 2, though it is as near as the green one.
    ASSERT_EQ(f.views[0].shapes.size(), 18u);
    EXPECT_EQ(f.views[0].shapes[0].color, glm::vec4(0, 0, 1, 1)) << "far first within an order";
    EXPECT_EQ(f.views[0].shapes[6].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(f.views[0].shapes[12].color, glm::vec4(1, 0, 0, 1));
}

TEST_F(RenderFrameBuilderTest, SpriteCornersSpanItsScaledSize) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    GameObject* go = GameObject::Create("Sprite");
    go->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    go->GetTransform().SetLocalScale({2.0f, 3.0f, 1.0f});
    go->AddComponent<SpriteRenderer>().size = {1.0f, 1.0f};
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views[0].shapes.size(), 6u);
    // Corner 0 is the bottom left and corner 2 the top right. Size 1 by 1 scaled by 2 and 3 around
    // (1, 2) gives x from 0 to 2 and y from 0.5 to 3.5.
    const glm::vec3 bl = f.views[0].shapes[0].position;
    const glm::vec3 tr = f.views[0].shapes[2].position;
    EXPECT_NEAR(bl.x, 0.0f, 1e-5f);
    EXPECT_NEAR(bl.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tr.x, 2.0f, 1e-5f);
    EXPECT_NEAR(tr.y, 3.5f, 1e-5f);
}

TEST_F(RenderFrameBuilderTest, UnknownMeshesAreSkippedAndUnknownMaterialsDrawAsMissing) {
    LogCapture log;
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    AddMesh("test_not_a_mesh", "test_a", {0.0f, 0.0f, 0.0f});
    AddMesh("box", "test_not_a_material", {0.0f, 0.0f, 0.0f});
    // Built twice so that logging on each frame would give a count of 2.
    Build();
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views[0].opaque.size(), 1u);
    EXPECT_EQ(f.views[0].opaque[0].material, &MaterialLibrary::Missing());
    EXPECT_EQ(log.Count("test_not_a_mesh"), 1);
    EXPECT_EQ(log.Count("test_not_a_material"), 1);
}

TEST_F(RenderFrameBuilderTest, RenamingAMeshOrMaterialIsSeenNextFrame) {
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    MeshRenderer& r = AddMesh("box", "test_a", {0.0f, 0.0f, 0.0f});
    Build();
    // The component's strings change with no call to the builder, so the names resolved in the
    // first frame must not simply be reused.
    r.mesh = "sphere";
    r.material = "test_b";
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views[0].opaque.size(), 1u);
    EXPECT_EQ(f.views[0].opaque[0].mesh, MeshLibrary::Get("sphere"));
    EXPECT_EQ(f.views[0].opaque[0].material, &MaterialLibrary::Get("test_b"));
}

TEST_F(RenderFrameBuilderTest, NamedSpritesDrawTheirLayersInsideTheSpriteRect) {
    SpriteLibrary::Set(
        "test_coin",
        SpriteDef{{
            {QuadShape::Ellipse, {1.0f, 0.8f, 0.0f, 1.0f}},
            {QuadShape::Ellipse, {0.5f, 0.5f, 0.5f, 1.0f}, {0.25f, 0.25f, 0.75f, 0.75f}},
        }});
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    GameObject* go = GameObject::Create("Coin");
    go->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    auto& s = go->AddComponent<SpriteRenderer>();
    s.sprite = "test_coin";
    s.size = {2.0f, 2.0f};
    s.color = {1.0f, 1.0f, 1.0f, 0.5f};
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views[0].shapes.size(), 12u) << "two layers, six corners each";
    // First corner of the second layer. The sprite covers 0 to 2 on both axes and the layer starts
    // a quarter in: 0.25 * 2 = 0.5. Its alpha is 1.0 times the sprite colour's 0.5.
    const QuadVertex& innerBottomLeft = f.views[0].shapes[6];
    EXPECT_NEAR(innerBottomLeft.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(innerBottomLeft.position.y, 0.5f, 1e-5f);
    EXPECT_EQ(innerBottomLeft.color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(static_cast<int>(innerBottomLeft.shape.x), static_cast<int>(QuadShape::Ellipse));
}

TEST_F(RenderFrameBuilderTest, AnUnknownSpriteNameDrawsThePlainShapeAndIsLoggedOnce) {
    LogCapture log;
    AddCamera("Cam", {0.0f, 0.0f, -10.0f});
    GameObject* go = GameObject::Create("Cloud");
    auto& s = go->AddComponent<SpriteRenderer>();
    s.sprite = "test_no_such_sprite";
    s.shape = SpriteRenderer::Shape::Circle;
    Build();
    const RenderFrame& f = Build();
    ASSERT_EQ(f.views[0].shapes.size(), 6u);
    // The fallback still follows the component's shape: Circle becomes an Ellipse quad.
    EXPECT_EQ(static_cast<int>(f.views[0].shapes[0].shape.x), static_cast<int>(QuadShape::Ellipse));
    EXPECT_EQ(log.Count("test_no_such_sprite"), 1);
}

}  // namespace
}  // namespace sc
