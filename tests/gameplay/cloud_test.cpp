/*
 * Exercises a cloud's sideways drift under a real engine and an orthographic camera, with
 * positions checked in world units and in screen pixels. The fixture builds the engine first and
 * the tagged main camera next; the tests then create clouds and step time by ticking the engine by
 * hand. They cover wrapping on both sides, the speed chosen when none is given, and the drift
 * direction under a rotated parent. No test looks for the wrap directly: each one ticks until the
 * position jumps back against the drift and judges the last position before that jump.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/cloud.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

struct DriftCase {
    bool moveRight;
    float startX;
};

class CloudTest : public ::testing::Test {
  protected:
    // The speed and direction are filled in while the build scope is still open. Tests read
    // m_fMoveSpeed and m_fSpriteWidth straight after this returns, with no tick between, so both
    // must be worked out by then from the values set here.
    Cloud& MakeCloud(float speed, bool right, glm::vec3 at) {
        BuildScope scope;
        GameObject* object = GameObject::Create("Cloud");
        object->GetTransform().SetPosition(at);
        auto& sprite = object->AddComponent<SpriteRenderer>();
        // Two units at 100 pixels each give the sprite width of 200 that a later test expects.
        sprite.size = {2.0f, 1.0f};
        sprite.pixelsPerUnit = 100.0f;
        Cloud& cloud = object->AddComponent<Cloud>();
        cloud.m_fSpecifySpeed = speed;
        cloud.m_bMoveRight = right;
        return cloud;
    }
    void SetUp() override {
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = &main->AddComponent<Camera>();
    }
    Engine engine;
    Camera* camera = nullptr;
};

class CloudDriftTest : public CloudTest, public ::testing::WithParamInterface<DriftCase> {};

// Either way, the cloud goes back to where it began only once its own width in pixels past
// the screen's edge on the side it drifts to.
TEST_P(CloudDriftTest, ACloudWrapsPastTheEdgeItDriftsTo) {
    const DriftCase c = GetParam();
    Cloud* cloud = &MakeCloud(1.0f, c.moveRight, {c.startX, 0.0f, 5.0f});
    const float direction = c.moveRight ? 1.0f : -1.0f;
    float x = c.startX;
    float screenX = camera->WorldToScreenPoint(cloud->GetTransform().Position()).x;
    for (int i = 0; i < 10000; ++i) {
        engine.Tick(0.05f);
        const float now = cloud->GetTransform().Position().x;
        // A negative product means the cloud moved against its drift, which is the wrap. Drifting
        // left from x = -9 back to 0 gives (0 + 9) * -1 = -9, so the loop stops with x and screenX
        // still holding the last frame before the jump.
        if ((now - x) * direction < 0.0f) break;
        x = now;
        screenX = camera->WorldToScreenPoint(cloud->GetTransform().Position()).x;
    }
    // The last frame before the wrap is within one frame's drift of the wrapping line.
    const float stepPixels =
        0.05f * static_cast<float>(Screen::Height()) / (2.0f * camera->orthographicSize) + 0.01f;
    // Screen x runs from 0 to the width, so the left line lies at minus the sprite's width and the
    // right one at the screen width plus it.
    const float line = c.moveRight ? static_cast<float>(Screen::Width()) + cloud->m_fSpriteWidth
                                   : -cloud->m_fSpriteWidth;
    EXPECT_NEAR(screenX, line, stepPixels);
    EXPECT_GT(std::abs(x - c.startX), camera->HalfWidth()) << "it left the screen first";
    EXPECT_NEAR(cloud->GetTransform().Position().x, c.startX, 1e-4f) << "back at its start";
}

// The start at 1 tells a return to the starting point apart from a return to x = 0.
INSTANTIATE_TEST_SUITE_P(Sides, CloudDriftTest,
                         ::testing::Values(DriftCase{true, 0.0f}, DriftCase{false, 0.0f},
                                           DriftCase{false, 1.0f}),
                         [](const ::testing::TestParamInfo<DriftCase>& info) {
                             const auto& p = info.param;
                             return std::string(std::string(p.moveRight ? "Right" : "Left") +
                                                "_FromX" + NumberName(p.startX));
                         });

TEST_F(CloudTest, AnUnsetSpeedIsDrawnOnceBetweenATenthAndAFifth) {
    for (int i = 0; i < 20; ++i) {
        Cloud& cloud = MakeCloud(0.0f, true, {0.0f, 2.0f, 5.0f});
        EXPECT_GE(cloud.m_fMoveSpeed, 0.1f);
        EXPECT_LT(cloud.m_fMoveSpeed, 0.2f);
        const float speed = cloud.m_fMoveSpeed;
        const float before = cloud.GetTransform().Position().x;
        // Sixty ticks of a sixtieth make one second, so the distance covered equals the speed,
        // give or take one frame's drift.
        for (int f = 0; f < 60; ++f) engine.Tick(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(cloud.m_fMoveSpeed, speed);
        EXPECT_NEAR(cloud.GetTransform().Position().x - before, speed, speed / 60.0f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(MakeCloud(0.7f, false, {}).m_fMoveSpeed, 0.7f);
}

TEST_F(CloudTest, ACloudWrapsOnlyAfterLeavingTheScreenByItsWidth) {
    Cloud& cloud = MakeCloud(1.0f, true, {0.0f, 0.0f, 5.0f});
    EXPECT_FLOAT_EQ(cloud.m_fSpriteWidth, 200.0f);
    const float pixelsPerUnit =
        static_cast<float>(Screen::Height()) / (2.0f * camera->orthographicSize);
    const float edge = camera->HalfWidth();
    // The sprite's 200 counts as screen pixels here, so it is turned into world units through the
    // camera's scale before being added to the edge.
    const float wrapAt = edge + 200.0f / pixelsPerUnit;
    float x = 0.0f;
    for (int i = 0; i < 10000 && cloud.GetTransform().Position().x >= x; ++i) {
        x = cloud.GetTransform().Position().x;
        engine.Tick(0.05f);
    }
    EXPECT_GT(x, edge + 0.5f * (wrapAt - edge)) << "still on screen plus its width";
    // One tick moves the cloud 0.05, so the last position before the wrap can miss the line by
    // about that much.
    EXPECT_NEAR(x, wrapAt, 0.06f);
    EXPECT_NEAR(cloud.GetTransform().Position().x, 0.0f, 1e-4f) << "back at its start";
}

// Under a turned parent a cloud drifts along its world right, exactly as Transform::Right has it.
TEST_F(CloudTest, ACloudUnderATurnedParentDriftsAlongItsWorldRight) {
    GameObject* sky = GameObject::Create("Sky");
    sky->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    Cloud& cloud = MakeCloud(1.0f, true, {0.0f, 0.0f, 5.0f});
    cloud.GetTransform().SetParent(&sky->GetTransform(), false);
    for (int f = 0; f < 5; ++f) {
        const glm::vec3 before = cloud.GetTransform().Position();
        const glm::vec3 right = cloud.GetTransform().Right();
        // With a 30 degree turn, right is about (0.866, 0.5), so a tick of 0.05 moves the cloud
        // some 0.043 across and 0.025 up.
        const glm::vec3 expected = before + right * (1.0f * 0.05f);
        engine.Tick(0.05f);
        const glm::vec3 now = cloud.GetTransform().Position();
        EXPECT_NEAR(now.x, expected.x, 1e-5f);
        EXPECT_NEAR(now.y, expected.y, 1e-5f);
        EXPECT_GT(now.y, before.y) << "turned up with its parent";
    }
}

}  // namespace
}  // namespace sc::test
