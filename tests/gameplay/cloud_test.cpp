#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/cloud.h"

namespace sc::test {
namespace {

struct DriftCase {
    bool moveRight;
    float startX;
};

class CloudDriftTest : public ::testing::TestWithParam<DriftCase> {
  protected:
    void SetUp() override {
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = &main->AddComponent<Camera>();
    }
    Engine engine;
    Camera* camera = nullptr;
};

// Either way, the cloud goes back to where it began only once its own width in pixels past
// the screen's edge on the side it drifts to.
TEST_P(CloudDriftTest, ACloudWrapsPastTheEdgeItDriftsTo) {
    const DriftCase c = GetParam();
    Cloud* cloud = nullptr;
    {
        BuildScope scope;
        GameObject* object = GameObject::Create("Cloud");
        object->GetTransform().SetPosition({c.startX, 0.0f, 5.0f});
        auto& sprite = object->AddComponent<SpriteRenderer>();
        sprite.size = {2.0f, 1.0f};
        sprite.pixelsPerUnit = 100.0f;
        cloud = &object->AddComponent<Cloud>();
        cloud->m_fSpecifySpeed = 1.0f;
        cloud->m_bMoveRight = c.moveRight;
    }
    const float direction = c.moveRight ? 1.0f : -1.0f;
    float x = c.startX;
    float screenX = camera->WorldToScreenPoint(cloud->GetTransform().Position()).x;
    for (int i = 0; i < 10000; ++i) {
        engine.Tick(0.05f);
        const float now = cloud->GetTransform().Position().x;
        if ((now - x) * direction < 0.0f) break;
        x = now;
        screenX = camera->WorldToScreenPoint(cloud->GetTransform().Position()).x;
    }
    // The last frame before the wrap is within one frame's drift of the wrapping line.
    const float stepPixels =
        0.05f * static_cast<float>(Screen::Height()) / (2.0f * camera->orthographicSize) + 0.01f;
    const float line = c.moveRight ? static_cast<float>(Screen::Width()) + cloud->m_fSpriteWidth
                                   : -cloud->m_fSpriteWidth;
    EXPECT_NEAR(screenX, line, stepPixels);
    EXPECT_GT(std::abs(x - c.startX), camera->HalfWidth()) << "it left the screen first";
    EXPECT_NEAR(cloud->GetTransform().Position().x, c.startX, 1e-4f) << "back at its start";
}

INSTANTIATE_TEST_SUITE_P(Sides, CloudDriftTest,
                         ::testing::Values(DriftCase{true, 0.0f}, DriftCase{false, 0.0f},
                                           DriftCase{false, 1.0f}));

}  // namespace
}  // namespace sc::test
