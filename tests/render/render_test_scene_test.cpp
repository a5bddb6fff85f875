#include <cmath>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/render/render_test_scene.h"
#include "tests/support/render_fixture.h"

namespace sc {
namespace {

glm::ivec3 Bytes(const glm::vec3& color) {
    // Rounds instead of cutting off: 0.5 becomes 127.5 and then 128, where a plain cast would give
    // 127.
    return glm::ivec3(glm::round(color * 255.0f));
}

class RenderTestSceneTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base SetUp can skip or fail, for which it merely returns, so the scene is set up
        // only after asking.
        if (IsSkipped() || HasFatalFailure()) return;
        RenderTestScene::Register(engine.Scenes());
        engine.Scenes().LoadScene(RenderTestScene::kName);
        // The camera is fetched and the picture drawn only after two ticks, the first of which
        // takes no time.
        engine.Tick(0.0f);
        engine.Tick(1.0f / 60.0f);
        main = Camera::Main();
        ASSERT_NE(main, nullptr);
        image = Draw();
    }

    // The picture's pixel under a world point, as the main camera maps it.
    glm::ivec3 PixelAt(const glm::vec3& world) const {
        const glm::vec3 s = main->WorldToScreenPoint(world);
        return PixelAtScreen({s.x, s.y});
    }
    glm::ivec3 PixelAtScreen(glm::vec2 s) const {
        const int x = static_cast<int>(std::floor(s.x));
        // The screen's y = 0 is at the bottom while row 0 of the image is at the top, so y = 0
        // maps to row kHeight - 1.
        const int y = kHeight - 1 - static_cast<int>(std::floor(s.y));
        return glm::ivec3(image.At(x, y));
    }

    Camera* main = nullptr;
    RgbaImage image;
};

void ExpectColor(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance,
                 const char* what) {
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want ("
            << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(RenderTestSceneTest, BoxesAppearWhereTheCameraPutsThem) {
    ExpectColor(PixelAt(RenderTestScene::kRedBox), Bytes(RenderTestScene::kRed), 2, "red box");
    ExpectColor(PixelAt(RenderTestScene::kGreenBox), Bytes(RenderTestScene::kGreen), 2,
                "green box");
    ExpectColor(PixelAt(RenderTestScene::kBlueBox), Bytes(RenderTestScene::kBlue), 2, "blue box");
    // Just inside and just outside the red box's right edge.
    const float half = RenderTestScene::kBoxSize * 0.5f;
    // The two probes lie 0.05 to either side of the edge, so a box drawn too small or too large by
    // more than that fails one of them.
    ExpectColor(PixelAt(RenderTestScene::kRedBox + glm::vec3(half - 0.05f, 0.0f, 0.0f)),
                Bytes(RenderTestScene::kRed), 2, "inside the edge");
    const glm::ivec3 outside =
        PixelAt(RenderTestScene::kRedBox + glm::vec3(half + 0.05f, 0.0f, 0.0f));
    EXPECT_GT(std::abs(outside.x - Bytes(RenderTestScene::kRed).x), 40) << "the box ends there";
}

TEST_F(RenderTestSceneTest, AFrameLeavesNoGlError) {
    // The first reading shows that SetUp's drawing left no error behind; an error found by the
    // second must therefore come from the Draw in between.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTestSceneTest, SkyIsAVerticalGradientBehindTheScene) {
    auto* sky = GameObject::Find("Sky")->GetComponent<SkyRenderer>();
    ASSERT_NE(sky, nullptr);
    // Between the red box and the sun, at 68 % of the view's height.
    const glm::vec3 world(0.0f, 1.8f, 0.0f);
    // The share of the view's height at which the point lies, with the view centred on y = 0. For
    // a half height of 5 that is (1.8 + 5) / 10 = 0.68, which is also the weight of the sky's top
    // colour.
    const float t = (world.y + RenderTestScene::kOrthographicSize) /
                    (2.0f * RenderTestScene::kOrthographicSize);
    ExpectColor(PixelAt(world), Bytes(glm::mix(sky->bottom, sky->top, t)), 4, "sky");
}

TEST_F(RenderTestSceneTest, TheInsetCameraDrawsItsViewportWithItsFrame) {
    Camera* inset = GameObject::Find("Inset Camera")->GetComponent<Camera>();
    // The rectangle is x, y, width, height with y counted from the bottom, so r.y + r.w - 2 is two
    // pixels below the inset's top edge.
    const glm::vec4 r = inset->PixelRect();
    ExpectColor(PixelAtScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}), Bytes(RenderTestScene::kBlue),
                2, "inset centre shows the blue box");
    const glm::ivec3 frame = PixelAtScreen({r.x + r.z * 0.5f, r.y + r.w - 2.0f});
    EXPECT_GT(frame.x, 200) << "frame colour along the inset's top edge";
    EXPECT_GT(frame.y, 170);
    EXPECT_LT(frame.z, 120);
    // The main view does not see the inset's frame layer: right of the blue box is sky.
    const glm::ivec3 beside = PixelAt(RenderTestScene::kBlueBox + glm::vec3(1.15f, 0.0f, 0.0f));
    // The frame's colour has less than 120 in blue, so a value above 200 rules it out here.
    EXPECT_GT(beside.z, 200) << "no frame drawn around the box in the main view";
}

TEST_F(RenderTestSceneTest, TheUiPanelAndItsTextAreDrawnOverTheScene) {
    // The panel spans 5-95 % across and 2-12 % up; its label is centred.
    int light = 0, dark = 0;
    // Image rows run downwards, so 2 to 12 % up is 88 to 98 % down. The scan keeps a little inside
    // the panel on all sides, so that the scene around it is not counted.
    for (int y = static_cast<int>(kHeight * 0.885f); y < static_cast<int>(kHeight * 0.975f); ++y) {
        for (int x = static_cast<int>(kWidth * 0.1f); x < static_cast<int>(kWidth * 0.9f); ++x) {
            const glm::ivec4 p = image.At(x, y);
            if (p.x > 200 && p.y > 200 && p.z > 200) ++light;
            if (p.x < 90 && p.y < 90 && p.z < 110) ++dark;
        }
    }
    EXPECT_GT(dark, 2000) << "the panel's dark fill";
    EXPECT_GT(light, 60) << "the white label";
    EXPECT_GT(pipeline->LastStats().uiItems, 2);
}

TEST_F(RenderTestSceneTest, EqualMeshesAndMaterialsShareADrawCall) {
    // This has to be a copy: the next Draw replaces the statistics, and a reference would compare
    // the new numbers with themselves.
    const RenderPipeline::Stats before = pipeline->LastStats();
    for (int i = 0; i < 10; ++i) {
        GameObject* box = GameObject::Create("MoreRed");
        box->GetTransform().SetPosition({-3.0f + 0.6f * i, -3.5f, 1.0f});
        box->GetTransform().SetLocalScale(glm::vec3(0.4f));
        // The new boxes differ from the red one in position and scale only. With the same mesh and
        // material they must join its batch: ten more instances, no more draw calls.
        box->AddComponent<MeshRenderer>("box", "render_test_red");
    }
    Draw();
    const RenderPipeline::Stats& after = pipeline->LastStats();
    EXPECT_EQ(after.scene.batches, before.scene.batches);
    EXPECT_EQ(after.gpu.drawCalls, before.gpu.drawCalls);
    EXPECT_EQ(after.gpu.instances, before.gpu.instances + 10);
}

// Opaque meshes are drawn depth first, then colour: a mesh drawn later but further back stays
// hidden, and of two at the same depth the one drawn last shows, as in a single pass.
TEST_F(RenderTestSceneTest, OpaqueMeshesShowTheNearestAndTheLastDrawnOfEqualDepth) {
    auto box = [](const char* name, glm::vec3 at, const char* material) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        go->GetTransform().SetLocalScale(glm::vec3(RenderTestScene::kBoxSize));
        go->AddComponent<MeshRenderer>("box", material);
    };
    // The blue box's batch is drawn after the red one's; this blue box is behind the red.
    box("BehindRed", RenderTestScene::kRedBox + glm::vec3(0.0f, 0.0f, 1.0f), "render_test_blue");
    // The same size and place as the green box, in red: the red batch is drawn first.
    box("UnderGreen", RenderTestScene::kGreenBox, "render_test_red");
    // The same size and place as the blue box, in green, whose batch is drawn before blue's.
    box("UnderBlue", RenderTestScene::kBlueBox, "render_test_green");
    image = Draw();
    ExpectColor(PixelAt(RenderTestScene::kRedBox), Bytes(RenderTestScene::kRed), 2,
                "the red box in front of a later one");
    ExpectColor(PixelAt(RenderTestScene::kGreenBox), Bytes(RenderTestScene::kGreen), 2,
                "green drawn after red at the same depth");
    ExpectColor(PixelAt(RenderTestScene::kBlueBox), Bytes(RenderTestScene::kBlue), 2,
                "blue drawn after green at the same depth");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The same picture from a GLES 3.0 context: the shaders must compile there too.
class RenderTestSceneGlesTest : public RenderTestSceneTest {
  protected:
    // The inherited SetUp does the rest; this only changes which kind of context is asked for.
    bool PreferGles() const override { return true; }
};

TEST_F(RenderTestSceneGlesTest, DrawsTheSamePictureWithGles) {
    // GLES is a preference, not a promise. With a desktop context the test would merely repeat the
    // one above, so it is skipped.
    if (!window.IsGles()) GTEST_SKIP() << "no GLES 3.0 context here";
    ExpectColor(PixelAt(RenderTestScene::kRedBox), Bytes(RenderTestScene::kRed), 2, "red box");
    ExpectColor(PixelAt(RenderTestScene::kGreenBox), Bytes(RenderTestScene::kGreen), 2,
                "green box");
    EXPECT_GT(pipeline->LastStats().uiItems, 2);
}

}  // namespace
}  // namespace sc
