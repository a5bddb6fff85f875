/*
 * Checks an orthographic camera's conversions between world, viewport, screen and clip space, and
 * the lookups that pick the main camera and list all cameras. The fixture sets a 1080x1920 screen
 * before each test, because the view's width follows from the screen's shape. The expected numbers
 * rest on one rule: size is half the view's height, and half the width is size times screen width
 * over height. The round-trip cases convert a point there and back, so they need no pixel values
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

// Serves world units, pixels and clip coordinates alike; floats near 1920 are about 0.00012 apart,
// so pixel results have some eight rounding steps to spare.
constexpr float kEps = 1e-3f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    Camera& MakeCamera(glm::vec3 at, float size, const std::string& tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->GetTransform().SetPosition(at);
        Camera& camera = go->AddComponent<Camera>();
        camera.orthographicSize = size;
        return camera;
    }
    // gtest builds a new fixture for each test, so cameras do not carry over; the Main test relies
    // on this to begin with none.
    Engine engine;
};

TEST_F(CameraTest, ViewportEdgesOfThePortraitLobbyView) {
    // The lobby view: size 4 on a 9:16 screen is 4.5 units wide.
    Camera& camera = MakeCamera({0.0f, 2.0f, -10.0f}, 4.0f);
    // Viewport z is the distance in front of the camera: z 0 stays at the camera's own -10, and z
    // 8 below gives -10 + 8 = -2.
    ExpectNear(camera.ViewportToWorldPoint({0.0f, 0.5f, 0.0f}), {-2.25f, 2.0f, -10.0f});
    ExpectNear(camera.ViewportToWorldPoint({1.0f, 0.5f, 0.0f}), {2.25f, 2.0f, -10.0f});
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 1.0f, 8.0f}), {0.0f, 6.0f, -2.0f});
    ExpectNear(camera.WorldToScreenPoint({2.25f, 6.0f, -2.0f}), {1080.0f, 1920.0f, 8.0f});
    ExpectNear(camera.WorldToScreenPoint({-2.25f, -2.0f, -2.0f}), {0.0f, 0.0f, 8.0f});
}

TEST_F(CameraTest, AMinimumScreenAspectKeepsTheViewWidthOnTallerScreensOnly) {
    Camera& camera = MakeCamera({0.0f, 2.0f, -10.0f}, 4.0f);
    // The height grows only when the screen is narrower than this: 1080 / 2520 is about 0.4286,
    // below 0.5625, so the half height becomes 4 * 0.5625 / 0.4286 = 5.25.
    camera.minimumScreenAspect = 9.0f / 16.0f;
    struct Case {
        int width, height;
        float halfWidth, halfHeight;
    };
    // 9:16 as before; 9:21 keeps the 4.5 units of width and sees 10.5 high; a wide window is
    // left alone (it already shows more than the 9:16 width).
    const Case cases[] = {{1080, 1920, 2.25f, 4.0f},
                          {540, 960, 2.25f, 4.0f},
                          {1080, 2520, 2.25f, 5.25f},
                          {1920, 1080, 4.0f * 1920.0f / 1080.0f, 4.0f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(camera.HalfWidth(), c.halfWidth, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(camera.HalfHeight(), c.halfHeight, 1e-4f) << c.width << "x" << c.height;
        // The corner given by the two half extents must land on the screen's own corner, which
        // ties the projection to HalfWidth and HalfHeight.
        ExpectNear(camera.WorldToScreenPoint({c.halfWidth, 2.0f + c.halfHeight, 0.0f}),
                   {static_cast<float>(c.width), static_cast<float>(c.height), 10.0f});
    }
    Screen::SetSize(1080, 1920);
    camera.minimumScreenAspect = 0.0f;
    Screen::SetSize(1080, 2520);
    EXPECT_FLOAT_EQ(camera.HalfHeight(), 4.0f) << "off: the height stays";
    Screen::SetSize(1080, 1920);
}

struct RoundTripCase {
    glm::vec3 cameraAt;
    float size;
    Camera::Rect rect;
    glm::vec3 world;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from CameraTest.
class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldScreenAndViewportConvertBothWays) {
    const RoundTripCase& c = GetParam();
    Camera& camera = MakeCamera(c.cameraAt, c.size);
    camera.rect = c.rect;
    const glm::vec3 screen = camera.WorldToScreenPoint(c.world);
    // Screen z carries the depth, and without it a pixel could not give back the world z.
    ExpectNear(camera.ScreenToWorldPoint(screen), c.world);
    const glm::vec3 viewport = camera.WorldToViewportPoint(c.world);
    ExpectNear(camera.ViewportToWorldPoint(viewport), c.world);
    ExpectNear(camera.ViewportToScreenPoint(viewport), screen);
    EXPECT_NEAR(screen.z, c.world.z - c.cameraAt.z, kEps) << "z is the distance in front";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRoundTrip,
    ::testing::Values(
        RoundTripCase{{0, 0, -10}, 6, {}, {1.45f, 3.0f, -2.0f}},
        RoundTripCase{{-1.45f, 40, -10}, 6, {}, {-1.45f, 42.5f, -1.5f}},
        RoundTripCase{{-110, 90, -100}, 35, {}, {-95.0f, 70.0f, 0.0f}},
        RoundTripCase{{1.45f, 20.25f, -10}, 3, {0.6f, 0.7f, 0.35f, 0.25f}, {1.0f, 21.0f, -1.5f}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        // Test names must be unique and hold only letters, digits and underscores; no two cases
        // share both size and camera position, so the world point can be left out.
        const auto& p = info.param;
        return std::string("Size" + test::NumberName(p.size) + "_AtX" +
                           test::NumberName(p.cameraAt.x) + "_Y" + test::NumberName(p.cameraAt.y));
    });

TEST_F(CameraTest, LargerWorldXAppearsFurtherRightThroughTheMatrices) {
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f}, 6.0f);
    const glm::mat4 vp = camera.ViewProjectionMatrix();
    const glm::vec4 left = vp * glm::vec4(-1.0f, 0.0f, -2.0f, 1.0f);
    const glm::vec4 right = vp * glm::vec4(1.0f, 0.0f, -2.0f, 1.0f);
    // The camera looks along +z, where a right-handed view matrix would mirror x; this catches
    // such a flip.
    EXPECT_LT(left.x, right.x);
    const glm::vec4 up = vp * glm::vec4(0.0f, 1.0f, -2.0f, 1.0f);
    EXPECT_GT(up.y, 0.0f);
    // Nearer points get smaller depth, and the clip range spans near..far.
    const glm::vec4 nearPoint = vp * glm::vec4(0.0f, 0.0f, -10.0f + camera.nearClip, 1.0f);
    const glm::vec4 farPoint = vp * glm::vec4(0.0f, 0.0f, -10.0f + camera.farClip, 1.0f);
    EXPECT_NEAR(nearPoint.z, -1.0f, kEps);
    EXPECT_NEAR(farPoint.z, 1.0f, kEps);
    // The matrices agree with the viewport conversion.
    const glm::vec3 world(1.2f, -3.4f, -2.0f);
    const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    // Clip runs from -1 to 1 and the viewport from 0 to 1. The half width is 6 * 0.5625 = 3.375,
    // so x 1.2 gives clip 0.356 and viewport 0.678.
    EXPECT_NEAR((clip.x + 1.0f) * 0.5f, viewport.x, kEps);
    EXPECT_NEAR((clip.y + 1.0f) * 0.5f, viewport.y, kEps);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndLooksForward) {
    Camera& camera = MakeCamera({0.0f, 5.0f, -10.0f}, 5.0f);
    // Pixel x 540 is the middle and y 1920 the top edge, so the ray starts at x 0 and y 5 + 5 =
    // 10.
    const Ray ray = camera.ScreenPointToRay({540.0f, 1920.0f});
    ExpectNear(ray.origin, {0.0f, 10.0f, -10.0f + camera.nearClip});
    ExpectNear(ray.direction, {0.0f, 0.0f, 1.0f});
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& inset = MakeCamera({0, 0, -10}, 3.0f, "Untagged");
    Camera& main = MakeCamera({0, 0, -10}, 6.0f);
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    // The untagged inset camera is still enabled, yet it is no fallback for a disabled main one.
    EXPECT_EQ(Camera::Main(), nullptr);
    main.SetEnabled(true);
    main.depth = -1.0f;
    inset.depth = 1.0f;
    const auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    // The inset was created first, so creation order would put it at the front; depth -1 before 1
    // decides instead.
    EXPECT_EQ(all[0], &main) << "draw order follows depth";
    main.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& camera = MakeCamera({0, 0, -10}, 6.0f);
    camera.cullingMask = (1u << 0) | (1u << 5);
    EXPECT_TRUE(camera.DrawsLayer(0));
    EXPECT_TRUE(camera.DrawsLayer(5));
    EXPECT_FALSE(camera.DrawsLayer(4));
    // Layer 40 has no bit in a 32-bit mask and counts as not drawn.
    EXPECT_FALSE(camera.DrawsLayer(40));
}

}  // namespace
}  // namespace sc
