/*
 * Builds a small camera scene by hand and checks how MainCam places two edge markers, shows or
 * hides an inset view and limits the camera controller. The fixture creates the objects and hands
 * the inset and its border to MainCam; the tests then move the main camera or call MainCam
 * directly. What MainCam works out per frame is read after an engine tick, so height changes go
 * through a helper that moves the camera and ticks once. The inset stands at height 20, and the
 * expected heights are counted from there.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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
        // With both follow directions off, the camera stays at the heights the tests give it; a
        // following controller could move the view during the same tick.
        controller->followHorizontal = false;
        controller->followVertical = false;
        GameObject* insetObject = GameObject::Create("EnemyCam", &cameras);
        insetObject->GetTransform().SetPosition({1.45f, 20.0f, -10.0f});
        inset = &insetObject->AddComponent<Camera>();
        // The inset and its border start switched off, so finding them on later proves that
        // MainCam did it.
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
    // At an aspect of 0.5, for example, the half width is 2.5 and the markers stand at -3.0 and
    // 2.0: both are shifted by -0.5, not mirrored.
    const float halfWidth = 5.0f * camera->Aspect();  // placed before the lobby size was set
    EXPECT_NEAR(left->Position().x, -halfWidth - 0.5f, 1e-4f);
    EXPECT_NEAR(right->Position().x, halfWidth - 0.5f, 1e-4f);
    EXPECT_NEAR(left->Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(left->Position().z, -10.0f, 1e-4f);
}

// The markers follow the view; a marker moved by something else is put back at its edge, and
// while neither moves the markers are left alone.
TEST_F(MainCamTest, EdgeMarkersFollowTheViewAndStayPutWhileItRests) {
    CameraAt(0.0f);
    const glm::vec3 restLeft = left->Position();
    CameraAt(3.0f);
    EXPECT_NEAR(left->Position().y, restLeft.y + 3.0f, 1e-4f);
    EXPECT_NEAR(right->Position().y, restLeft.y + 3.0f, 1e-4f);
    // The stamp is compared because writing the same pose again would not show in the position.
    const std::uint64_t stamp = left->PoseStamp();
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(left->PoseStamp(), stamp) << "moved though the view rests";
    left->SetPosition({7.0f, 7.0f, 7.0f});
    engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(left->Position().x, restLeft.x, 1e-4f);
    EXPECT_NEAR(left->Position().y, restLeft.y + 3.0f, 1e-4f);
    EXPECT_NEAR(left->Position().z, restLeft.z, 1e-4f);
    camera->orthographicSize = 6.0f;
    engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(left->Position().x, -6.0f * camera->Aspect() - 0.5f, 1e-4f) << "a wider view";
}

TEST_F(MainCamTest, TheInsetShowsOnlyWhileTheEnemyIsFarAboveTheView) {
    mainCam->StartMergeCam();
    CameraAt(10.0f);
    EXPECT_TRUE(inset->Enabled());
    EXPECT_TRUE(border->ActiveSelf());
    CameraAt(14.9f);
    EXPECT_TRUE(inset->Enabled());
    // The inset is at 20, so at 14.9 the gap is 5.1 and it shows; at 15.0 the gap is exactly 5 and
    // it is already hidden.
    CameraAt(15.0f);
    EXPECT_FALSE(inset->Enabled());
    EXPECT_FALSE(border->ActiveSelf());
    CameraAt(12.0f);
    EXPECT_TRUE(inset->Enabled());
    mainCam->StopMergeCam();
    EXPECT_FALSE(inset->Enabled());
    EXPECT_FALSE(border->ActiveSelf());
    // The gap is 15 here, wide enough to show the inset if the routine still ran.
    CameraAt(5.0f);
    EXPECT_FALSE(inset->Enabled()) << "the routine is stopped";
}

TEST_F(MainCamTest, TheTopBoundaryKeepsTheViewFourAboveTheInset) {
    controller->followVertical = false;
    mainCam->SetNumetricBoundary();
    EXPECT_TRUE(controller->useTopBoundary);
    // Both limits come from the inset's height: 20 + 4 gives 24 for the controller, 20 - 5 gives
    // the 15 where the inset disappears.
    EXPECT_FLOAT_EQ(controller->topBoundary, 24.0f);
    EXPECT_TRUE(controller->followVertical);
    EXPECT_FLOAT_EQ(mainCam->GetBoundary(), 15.0f);
}

}  // namespace

}  // namespace sc::test
