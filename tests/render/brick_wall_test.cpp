/*
 * Draws one wall with the lit shader's brick pattern and compares the brightness of single pixels
 * on it. The fixture loads the render test scene for its camera, adds the wall in front of it and
 * draws once; the test then only reads that picture. The wall's mesh and the probe measure length
 * from the same end, so a place given to Brightness is the place the shader computes for.
 */
#include <cmath>
#include <cstdlib>

#include <glm/common.hpp>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/render_test_scene.h"
#include "tests/render/render_fixture.h"

namespace sc {
namespace {

// One flat wall facing the camera whose bricks the lit shader lays: two bricks of 1 × 0.5 per
// course over a wall 2 wide and two courses high, the upper course shifted half a brick.
constexpr float kBrick = 1.0f;
constexpr float kCourse = 0.5f;
constexpr glm::vec3 kWallCorner{-1.0f, -0.5f, -5.0f};

// The first brick coordinate is w - x, so it runs against the mesh's x axis: the corner at x = 2
// has 0 and the corner at x = 0 has 2. Brightness has to undo this same mirroring.
Mesh BrickWall() {
    Mesh wall;
    const float w = 2 * kBrick;
    const float h = 2 * kCourse;
    wall.AddFlatQuad({w, 0, 0}, {0, 0, 0}, {0, h, 0}, {w, h, 0});
    for (MeshVertex& v : wall.vertices)
        v.bricks = {w - v.position.x, v.position.y, w, kBrick, kCourse, 0.1f, 0.12f};
    return wall;
}

class BrickWallTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        RenderTestScene::Register(engine.Scenes());
        engine.Scenes().LoadScene(RenderTestScene::kName);
        engine.Tick(0.0f);
        // Mesh and material are registered under their names before the renderer that refers to
        // them is added.
        MeshLibrary::Register("test_brick_wall", [] { return BrickWall(); });
        MaterialLibrary::Set("test_brick_stone", Material{glm::vec3(1.0f), glm::vec3(0.0f)});
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition(kWallCorner);
        wall->AddComponent<MeshRenderer>("test_brick_wall", "test_brick_stone");
        engine.Tick(1.0f / 60.0f);
        main = Camera::Main();
        ASSERT_NE(main, nullptr);
        image = Draw();
    }

    // The pixel at a place on the wall: along its courses from the wall's left end, and up.
    int Brightness(float along, float up) const {
        // For along = 0.5 and up = 0.25 this gives the world point x = -1 + 2 - 0.5 = 0.5, y =
        // -0.5 + 0.25 = -0.25.
        const glm::vec3 s =
            main->WorldToScreenPoint(kWallCorner + glm::vec3(2 * kBrick - along, up, 0.0f));
        // Screen y counts up from the bottom and image rows count down from the top, hence the
        // flip.
        const glm::ivec4 p = image.At(static_cast<int>(std::floor(s.x)),
                                      kHeight - 1 - static_cast<int>(std::floor(s.y)));
        return p.x;
    }

    Camera* main = nullptr;
    RgbaImage image;
};

TEST_F(BrickWallTest, BevelsDrawTheJointsAndEveryOtherCourseIsShiftedHalfABrick) {
    const int face = Brightness(0.5f, 0.25f);
    EXPECT_NEAR(Brightness(1.5f, 0.25f), face, 2) << "the second brick of the lower course";
    EXPECT_NEAR(Brightness(1.0f, 0.75f), face, 2) << "the upper course is laid over the joint";
    struct Joint {
        const char* what;
        float along, up;
    };
    // The lower course has its joint at 1.0 and the shifted upper one at 0.5, so 0.98 and 0.48 lie
    // 0.02 beside them, on the bevel. The bed is at a height of 0.5 and is probed 0.01 to either
    // side. A bevel may be lighter or darker than the face, so only the size of the difference
    // counts.
    for (const Joint& j : {Joint{"the lower course's joint", 0.98f, 0.25f},
                           Joint{"the upper course's joint", 0.48f, 0.75f},
                           Joint{"the bed between the courses, below", 1.25f, 0.49f},
                           Joint{"the bed between the courses, above", 1.25f, 0.51f}})
        EXPECT_GT(std::abs(Brightness(j.along, j.up) - face), 4) << j.what;
}

}  // namespace
}  // namespace sc
