/*
 * Checks how the 2D camera controller follows, clamps, pans and shakes, using a real engine. The
 * fixture builds a camera and an object to follow; a test moves the object and then places the
 * camera at once with CenterOnTarget, advances it by a given time with Move, or lets whole frames
 * pass with Run. The pan tests send pointer events through the input system instead. The expected
 * x values rest on the 1080 by 1920 screen: a half height of 6 gives a half width of 6 * 1080 /
 * 1920 = 3.375.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/screen.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

class CameraControllerTest : public ::testing::Test {
  protected:
    CameraControllerTest() {
        Screen::SetSize(1080, 1920);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam->AddComponent<Camera>();
        camera->orthographicSize = 6.0f;
        controller = &cam->AddComponent<CameraController2D>();
        // The only preset, with index 0 and the name "Knock"; the shake tests use both. Its 0.12
        // on each axis is the limit they measure against.
        controller->shakePresets = {{"Knock", 0.15f, {0.12f, 0.12f}, 25.0f, 90.0f, true}};
        knight = GameObject::Create("Player");
        knight->GetTransform().SetPosition({-1.45f, 0.0f, -2.0f});
        controller->SetTarget(&knight->GetTransform());
    }
    glm::vec3 CameraAt() const { return camera->GetTransform().Position(); }
    void Run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }

    // Members are built before the constructor's body runs, so the engine is there when the body
    // creates its objects. The pointers below own nothing.
    Engine engine;
    Camera* camera = nullptr;
    CameraController2D* controller = nullptr;
    GameObject* knight = nullptr;
};

TEST_F(CameraControllerTest, InsetExampleTopBoundaryKeepsTheViewBelowY24) {
    // The inset camera sits at y = 20; the top boundary is set 4 above it.
    const float insetY = 20.0f;
    controller->useTopBoundary = true;
    controller->topBoundary = insetY + 4.0f;
    controller->offsetY = 0.625f;
    // With the offset the camera would go to 30 + 0.625 * 6 = 33.75; the boundary holds it at 24 -
    // 6 = 18.
    knight->GetTransform().SetPosition({-1.45f, 30.0f, -2.0f});
    controller->CenterOnTarget();
    EXPECT_FLOAT_EQ(CameraAt().y, 18.0f) << "size 6: the centre stops 6 below the edge";
    EXPECT_FLOAT_EQ(CameraAt().y + camera->orthographicSize, 24.0f);
    // At y = 18 the main view is above the inset's show line (inset y - 5 = 15).
    EXPECT_GE(CameraAt().y, insetY - 5.0f);

    // Now the wanted height is 5 + 3.75 = 8.75, well under 18, so the clamp has no effect, and the
    // view is on the other side of the show line at 15.
    knight->GetTransform().SetPosition({-1.45f, 5.0f, -2.0f});
    controller->CenterOnTarget();
    EXPECT_FLOAT_EQ(CameraAt().y, 5.0f + 0.625f * 6.0f) << "below the limit the offset rules";
    EXPECT_LT(CameraAt().y, insetY - 5.0f);
}

struct OffsetCase {
    float size, offsetX, offsetY;
    glm::vec2 target, expected;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ControllerOffsets : public CameraControllerTest,
                          public ::testing::WithParamInterface<OffsetCase> {};

// An offset of 1 would shift the camera by half the view on that axis: the orthographic size for
// y, and the size times the screen's width over height for x.
TEST_P(ControllerOffsets, OffsetsAreFractionsOfHalfTheView) {
    const OffsetCase& c = GetParam();
    camera->orthographicSize = c.size;
    controller->offsetX = c.offsetX;
    controller->offsetY = c.offsetY;
    knight->GetTransform().SetPosition({c.target.x, c.target.y, -2.0f});
    controller->CenterOnTarget();
    EXPECT_NEAR(CameraAt().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(CameraAt().y, c.expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(CameraAt().z, -10.0f) << "depth is never touched";
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerOffsets,
                         ::testing::Values(OffsetCase{6, 0, 0.625f, {1.45f, 10}, {1.45f, 13.75f}},
                                           OffsetCase{4, 0, 0.2f, {0, 0}, {0, 0.8f}},
                                           OffsetCase{4, 0, -0.2f, {0, 0}, {0, -0.8f}},
                                           OffsetCase{6, 0.5f, 0, {0, 0}, {1.6875f, 0}}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) {
                             // GoogleTest needs names that are unique and free of signs and
                             // points. The second and third cases differ only in the sign of
                             // offsetY, so that sign must show in the name.
                             const auto& p = info.param;
                             return std::string("Size" + test::NumberName(p.size) + "_OffsetX" +
                                                test::NumberName(p.offsetX) + "_Y" +
                                                test::NumberName(p.offsetY));
                         });

TEST_F(CameraControllerTest, MoveAppliesOneSmoothedUpdateAtOnce) {
    controller->smoothnessX = 0.5f;
    controller->smoothnessY = 0.5f;
    knight->GetTransform().SetPosition({2.0f, 10.0f, -2.0f});
    controller->Move(0.5f);
    // The gap closes by 1 - exp(-time / smoothness). Here 0.5 / 0.5 = 1, so about 63 percent is
    // covered: from 0 towards 10 the camera reaches about 6.32.
    const float closed = 1.0f - std::exp(-1.0f);
    EXPECT_NEAR(CameraAt().x, 2.0f * closed, 1e-4f);
    EXPECT_NEAR(CameraAt().y, 10.0f * closed, 1e-4f);
    controller->Move(0.0f);
    EXPECT_NEAR(CameraAt().y, 10.0f * closed, 1e-4f) << "no time, no movement";
}

TEST_F(CameraControllerTest, LastKillSequenceRemovesTheTopLimitAndRecentres) {
    controller->useTopBoundary = true;
    controller->topBoundary = 24.0f;
    controller->offsetY = 0.625f;
    knight->GetTransform().SetPosition({-1.45f, 40.0f, -2.0f});
    controller->CenterOnTarget();
    ASSERT_FLOAT_EQ(CameraAt().y, 18.0f);
    // As the last kill does it: no upper limit, vertical following off, offset 0, advance by
    // 0.5 s, vertical following on again.
    controller->topBoundary = 99999.0f;
    controller->followVertical = false;
    controller->offsetY = 0.0f;
    // The limit is gone and half a second passes, so the camera would rise towards 40 if the
    // vertical switch did not hold it.
    controller->Move(0.5f);
    EXPECT_FLOAT_EQ(CameraAt().y, 18.0f) << "vertical following was off for that update";
    controller->followVertical = true;
    // Two seconds of frames, enough to close the gap of 22 to within a thousandth. The target is
    // 40 itself, since the offset is now 0.
    Run(120);
    EXPECT_NEAR(CameraAt().y, 40.0f, 1e-3f);
}

TEST_F(CameraControllerTest, FollowingSwitchesArePerAxis) {
    // Smoothness 0 puts the camera on its target within a single frame, so the tests that set it
    // can compare exact positions.
    controller->smoothnessX = controller->smoothnessY = 0.0f;
    controller->followHorizontal = false;
    knight->GetTransform().SetPosition({1.45f, 7.0f, -2.0f});
    Run(1);
    EXPECT_FLOAT_EQ(CameraAt().x, 0.0f);
    EXPECT_FLOAT_EQ(CameraAt().y, 7.0f);
    controller->followHorizontal = true;
    // Only the height changes from here on; the camera must keep the 7 it reached before and still
    // catch up sideways.
    controller->followVertical = false;
    knight->GetTransform().SetPosition({1.45f, 9.0f, -2.0f});
    Run(1);
    EXPECT_FLOAT_EQ(CameraAt().x, 1.45f);
    EXPECT_FLOAT_EQ(CameraAt().y, 7.0f);
}

TEST_F(CameraControllerTest, SwitchedOffItLeavesTheCameraToOthers) {
    controller->smoothnessX = controller->smoothnessY = 0.0f;
    controller->SetEnabled(false);
    // Far from the knight on purpose: any following during the three frames would show, in depth
    // as well.
    camera->GetTransform().SetPosition({-60.0f, 80.0f, -100.0f});
    knight->GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
    Run(3);
    EXPECT_EQ(CameraAt(), glm::vec3(-60.0f, 80.0f, -100.0f));
    controller->SetEnabled(true);
    Run(1);
    EXPECT_FLOAT_EQ(CameraAt().x, 0.0f);
}

TEST_F(CameraControllerTest, BoundariesClampTheEdgesAndCentreANarrowRange) {
    controller->smoothnessX = controller->smoothnessY = 0.0f;
    const float halfWidth = 6.0f * 1080.0f / 1920.0f;
    controller->useLeftBoundary = controller->useRightBoundary = true;
    controller->leftBoundary = -10.0f;
    controller->rightBoundary = 10.0f;
    controller->useBottomBoundary = true;
    controller->bottomBoundary = 0.0f;
    // Beyond the right and bottom edges at once: x stops at 10 - 3.375 = 6.625 and y at 0 + 6 = 6.
    knight->GetTransform().SetPosition({50.0f, -20.0f, -2.0f});
    controller->CenterOnTarget();
    EXPECT_FLOAT_EQ(CameraAt().x, 10.0f - halfWidth);
    EXPECT_FLOAT_EQ(CameraAt().y, 6.0f);
    knight->GetTransform().SetPosition({-50.0f, 0.0f, -2.0f});
    controller->CenterOnTarget();
    EXPECT_FLOAT_EQ(CameraAt().x, -10.0f + halfWidth);
    // The range is 4 wide and the view 6.75, so both edges cannot be kept. Clamping to one side
    // would give 2.375 or -0.375; the middle, 1, favours neither, though the knight is still at
    // -50.
    controller->leftBoundary = -1.0f;
    controller->rightBoundary = 3.0f;
    controller->CenterOnTarget();
    EXPECT_FLOAT_EQ(CameraAt().x, 1.0f) << "a range narrower than the view is centred";
}

// One object is both the follow target and the pan target: a drag moves it, and the camera goes
// after it without smoothing. That lets the tests check the object and the view against each
// other.
class ControllerPanTest : public CameraControllerTest {
  protected:
    ControllerPanTest() {
        camera->orthographicSize = 35.0f;
        camera->GetTransform().SetPosition({-110.0f, 90.0f, -100.0f});
        pan = GameObject::Create("PanTarget");
        pan->GetTransform().SetPosition({-110.0f, 90.0f, 0.0f});
        controller->SetTarget(&pan->GetTransform());
        controller->SetPanTarget(&pan->GetTransform());
        controller->panEnabled = true;
        controller->panVertical = false;
        controller->smoothnessX = controller->smoothnessY = 0.0f;
        controller->useLeftBoundary = controller->useRightBoundary = true;
        controller->leftBoundary = -130.0f;
        controller->rightBoundary = 50.0f * 2 - 90.0f;  // two castles built
        controller->onPanStarted.Subscribe([this] { ++started; });
        controller->onPanFinished.Subscribe([this] { ++finished; });
    }
    // Only queues the event; it takes effect in the next frame, so each Feed needs a Run after it.
    void Feed(const InputEvent& e) { engine.GetSystem<InputSystem>().QueueEvent(e); }

    GameObject* pan = nullptr;
    int started = 0;
    int finished = 0;
};

TEST_F(ControllerPanTest, DraggingLeftMovesTheViewRightUntilTheRightBoundary) {
    const float halfWidth = 35.0f * 1080.0f / 1920.0f;
    // The view is 2 * 35 = 70 units high over 1920 pixels, about 0.0365 units a pixel. A drag of
    // 100 pixels thus moves the target about 3.65 units, from -110 to about -106.35.
    const float worldPerPixel = 70.0f / 1920.0f;
    Feed(InputEvent::PointerDown(0, {800.0f, 900.0f}));
    Run(1);
    Feed(InputEvent::PointerMove({700.0f, 900.0f}));
    Run(1);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(pan->GetTransform().Position().x, -110.0f + 100.0f * worldPerPixel, 1e-3f);
    EXPECT_NEAR(CameraAt().x, pan->GetTransform().Position().x, 1e-3f);
    EXPECT_FLOAT_EQ(pan->GetTransform().Position().y, 90.0f) << "vertical panning is off";
    // Another 4000 pixels would carry the target about 146 units, far past the limit of 10 -
    // 19.6875 = -9.6875.
    for (int i = 0; i < 80; ++i) {
        Feed(InputEvent::PointerMove({700.0f - 50.0f * static_cast<float>(i + 1), 900.0f}));
        Run(1);
    }
    EXPECT_NEAR(CameraAt().x, 10.0f - halfWidth, 1e-3f);
    // The pan target is held at the limit too. If it ran on unseen, a drag back would first have
    // to undo the excess before the view moved.
    EXPECT_NEAR(pan->GetTransform().Position().x, 10.0f - halfWidth, 1e-3f);
    // Resting against the boundary does not end the pan; only the release does, and it does so
    // once.
    EXPECT_EQ(finished, 0);
    Feed(InputEvent::PointerUp(0));
    Run(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(ControllerPanTest, AShortTapIsNotAPan) {
    Feed(InputEvent::PointerDown(0, {500.0f, 900.0f}));
    Run(1);
    // Five pixels stay under the distance that starts a pan, so the target must not move even by
    // that little.
    Feed(InputEvent::PointerMove({505.0f, 900.0f}));
    Run(1);
    Feed(InputEvent::PointerUp(0));
    Run(1);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(pan->GetTransform().Position().x, -110.0f);
}

TEST_F(CameraControllerTest, ShakeMovesTheCameraAndSettlesBackOnTheFollowPosition) {
    controller->smoothnessX = controller->smoothnessY = 0.0f;
    knight->GetTransform().SetPosition({1.0f, 2.0f, -2.0f});
    Run(1);
    const glm::vec3 rest = CameraAt();
    controller->Shake(0);
    ASSERT_TRUE(controller->IsShaking());
    float largest = 0.0f;
    // Six frames are 0.1 s. The largest shift is kept because a single frame of a shake may lie
    // close to the rest position.
    for (int i = 0; i < 6; ++i) {
        Run(1);
        largest = std::max(largest, glm::length(CameraAt() - rest));
        // Both axes at 0.12 together give a length of 0.12 times the square root of 2, about 0.17;
        // the factor is rounded up.
        EXPECT_LE(glm::length(CameraAt() - rest), 0.12f * 1.4143f + 1e-4f);
    }
    EXPECT_GT(largest, 0.0f);
    Run(30);
    EXPECT_FALSE(controller->IsShaking());
    EXPECT_NEAR(glm::length(CameraAt() - rest), 0.0f, 1e-5f);
}

TEST_F(CameraControllerTest, PositionShakeOfAParryFadesOut) {
    controller->smoothnessX = controller->smoothnessY = 0.0f;
    Run(1);
    const glm::vec3 rest = CameraAt();
    // The shake lasts 0.1 s: the first frame, of 0.05 s, falls inside it, and the second brings
    // the time to 0.11 s, past its end.
    controller->ShakePosition(0.1f, {3.0f, 3.0f}, 10.0f, 90.0f, true);
    Run(1, 0.05f);
    EXPECT_GT(glm::length(CameraAt() - rest), 0.0f);
    Run(1, 0.06f);
    EXPECT_NEAR(glm::length(CameraAt() - rest), 0.0f, 1e-5f);
}

TEST_F(CameraControllerTest, UnknownShakePresetIsLoggedAndIgnored) {
    LogCapture log;
    // An index outside the list starts nothing and leaves a line in the log; the lookup by name
    // reports through its return value whether the preset was found.
    controller->Shake(17);
    EXPECT_FALSE(controller->IsShaking());
    EXPECT_TRUE(log.Contains("no shake preset 17"));
    EXPECT_FALSE(controller->Shake("Nope"));
    EXPECT_TRUE(controller->Shake("Knock"));
}

}  // namespace
}  // namespace sc
