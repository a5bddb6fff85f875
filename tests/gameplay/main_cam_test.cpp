#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/cloud.h"
#include "gameplay/main_cam.h"

namespace sc::test {

namespace {

// "Cameras" with the edge markers first, the main camera and the inset camera.
class MainCamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildScope scope;
        Transform& cameras = GameObject::Create("Cameras")->GetTransform();
        Transform& markers = GameObject::Create("EdgeMarkers", &cameras)->GetTransform();
        left = &GameObject::Create("LeftEdge", &markers)->GetTransform();
        right = &GameObject::Create("RightEdge", &markers)->GetTransform();
        GameObject* main = GameObject::Create("Main Camera", &cameras);
        main->SetTag("MainCamera");
        main->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = &main->AddComponent<Camera>();
        controller = &main->AddComponent<CameraController2D>();
        controller->followHorizontal = false;
        controller->followVertical = false;
        GameObject* insetObject = GameObject::Create("EnemyCam", &cameras);
        insetObject->GetTransform().SetPosition({1.45f, 20.0f, -10.0f});
        inset = &insetObject->AddComponent<Camera>();
        inset->SetEnabled(false);
        border = GameObject::Create("Border");
        border->SetActive(false);
        mainCam = &main->AddComponent<MainCam>();
        mainCam->m_enemyCam = inset;
        mainCam->m_objEnemyCamBorder = border;
    }
    void CameraAt(float y) {
        camera->GetTransform().SetPosition({0.0f, y, -20.0f});
        engine.Tick(1.0f / 60.0f);
    }

    Engine engine;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Camera* camera = nullptr;
    Camera* inset = nullptr;
    CameraController2D* controller = nullptr;
    GameObject* border = nullptr;
    MainCam* mainCam = nullptr;
};

TEST_F(MainCamTest, EdgeMarkersSitOnTheScreenEdgesInFrontOfTheLobbyView) {
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
    const float halfWidth = 5.0f * camera->Aspect();  // placed before the lobby size was set
    EXPECT_NEAR(left->Position().x, -halfWidth - 0.5f, 1e-4f);
    EXPECT_NEAR(right->Position().x, halfWidth - 0.5f, 1e-4f);
    EXPECT_NEAR(left->Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(left->Position().z, -10.0f, 1e-4f);
}

TEST_F(MainCamTest, TheInsetShowsOnlyWhileTheEnemyIsFarAboveTheView) {
    mainCam->StartMergeCam();
    CameraAt(10.0f);
    EXPECT_TRUE(inset->Enabled());
    EXPECT_TRUE(border->ActiveSelf());
    CameraAt(14.9f);
    EXPECT_TRUE(inset->Enabled());
    CameraAt(15.0f);
    EXPECT_FALSE(inset->Enabled());
    EXPECT_FALSE(border->ActiveSelf());
    CameraAt(12.0f);
    EXPECT_TRUE(inset->Enabled());
    mainCam->StopMergeCam();
    EXPECT_FALSE(inset->Enabled());
    EXPECT_FALSE(border->ActiveSelf());
    CameraAt(5.0f);
    EXPECT_FALSE(inset->Enabled()) << "the routine is stopped";
}

TEST_F(MainCamTest, TheTopBoundaryKeepsTheViewFourAboveTheInset) {
    controller->followVertical = false;
    mainCam->SetNumetricBoundary();
    EXPECT_TRUE(controller->useTopBoundary);
    EXPECT_FLOAT_EQ(controller->topBoundary, 24.0f);
    EXPECT_TRUE(controller->followVertical);
    EXPECT_FLOAT_EQ(mainCam->GetBoundary(), 15.0f);
}

class CloudTest : public ::testing::Test {
  protected:
    Cloud& MakeCloud(float speed, bool right, glm::vec3 at) {
        BuildScope scope;
        GameObject* object = GameObject::Create("Cloud");
        object->GetTransform().SetPosition(at);
        auto& sprite = object->AddComponent<SpriteRenderer>();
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

TEST_F(CloudTest, AnUnsetSpeedIsDrawnOnceBetweenATenthAndAFifth) {
    for (int i = 0; i < 20; ++i) {
        Cloud& cloud = MakeCloud(0.0f, true, {0.0f, 2.0f, 5.0f});
        EXPECT_GE(cloud.m_fMoveSpeed, 0.1f);
        EXPECT_LT(cloud.m_fMoveSpeed, 0.2f);
        const float speed = cloud.m_fMoveSpeed;
        const float before = cloud.GetTransform().Position().x;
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
    const float wrapAt = edge + 200.0f / pixelsPerUnit;
    float x = 0.0f;
    for (int i = 0; i < 10000 && cloud.GetTransform().Position().x >= x; ++i) {
        x = cloud.GetTransform().Position().x;
        engine.Tick(0.05f);
    }
    EXPECT_GT(x, edge + 0.5f * (wrapAt - edge)) << "still on screen plus its width";
    EXPECT_NEAR(x, wrapAt, 0.06f);
    EXPECT_NEAR(cloud.GetTransform().Position().x, 0.0f, 1e-4f) << "back at its start";
}

}  // namespace

}  // namespace sc::test
