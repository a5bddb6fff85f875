/*
 * Draws small canvases through the real render path and reads single pixels back to check partial
 * fills and clipping. SetUp builds a black view and a canvas, AddImage puts red rectangles on it,
 * and after one tick Draw returns the picture. Since only red is drawn on black, RedAt can tell
 * filled from empty by the red channel alone. Tests give their coordinates from the bottom-left.
 */
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/render_fixture.h"

namespace sc {
namespace {

// A black view with a canvas whose reference size is the picture's, so canvas units are
// pixels; images are placed by pixel rectangles (origin bottom-left).
class UiPassTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base SetUp can skip or fail, and either one only returns from that function, so the
        // scene is not built in that case.
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject* cam = GameObject::Create("Cam");
        cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = cam->AddComponent<Camera>();
        camera.clearFlags = Camera::ClearFlags::SolidColor;
        camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        canvas = GameObject::Create("Canvas");
        RectTransform::Of(*canvas);
        canvas->AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
    }
    // Anchors and pivot both sit at the bottom-left, so min is the image's lower-left corner
    // measured from that of its parent, and size is its full width and height.
    Image& AddImage(GameObject* parent, glm::vec2 min, glm::vec2 size) {
        GameObject* go = GameObject::Create("Image", &parent->GetTransform());
        RectTransform& rt = RectTransform::Of(*go);
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetPivot({0.0f, 0.0f});
        rt.SetAnchoredPosition(min);
        rt.SetSizeDelta(size);
        auto& image = go->AddComponent<Image>();
        image.color = {1.0f, 0.0f, 0.0f, 1.0f};
        return image;
    }
    // Red at the pixel (x, y) counted from the bottom-left.
    bool RedAt(const RgbaImage& image, int x, int y) const {
        // The picture's rows run from the top, so y = 0 at the bottom is row kHeight - 1.
        return image.At(x, kHeight - 1 - y).x > 200;
    }

    GameObject* canvas = nullptr;
};

// Both bars span x = 20 to 220, and a quarter of that is 50 px. Filled from the left it covers 20
// to 70, and with origin 1 it covers 170 to 220, so the samples at 65, 75, 165 and 210 sit on
// either side of the edges.
TEST_F(UiPassTest, AHorizontalFillShowsThatShareFromItsOrigin) {
    Image& fromLeft = AddImage(canvas, {20.0f, 100.0f}, {200.0f, 40.0f});
    fromLeft.fillMethod = Image::FillMethod::Horizontal;
    fromLeft.fillAmount = 0.25f;
    Image& fromRight = AddImage(canvas, {20.0f, 200.0f}, {200.0f, 40.0f});
    fromRight.fillMethod = Image::FillMethod::Horizontal;
    fromRight.fillOrigin = 1;
    fromRight.fillAmount = 0.25f;
    engine.Tick(0.0f);
    const RgbaImage image = Draw();
    EXPECT_TRUE(RedAt(image, 30, 120));
    EXPECT_TRUE(RedAt(image, 65, 120));
    EXPECT_FALSE(RedAt(image, 75, 120)) << "a quarter of 200 px ends at x = 70";
    EXPECT_FALSE(RedAt(image, 30, 220));
    EXPECT_TRUE(RedAt(image, 210, 220));
    EXPECT_FALSE(RedAt(image, 165, 220));
}

TEST_F(UiPassTest, ARadialFillLeavesTheRestOfTheTurnEmpty) {
    // The ring's box runs from (35, 140) to (235, 340), a circle of radius 100. The samples lie 50
    // px off the centre both ways, about 71 px out, so all four are inside it and only the fill
    // decides their colour.
    Image& ring = AddImage(canvas, {35.0f, 140.0f}, {200.0f, 200.0f});
    ring.shape = Image::Shape::Circle;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, clockwise
    ring.fillAmount = 0.25f;
    engine.Tick(0.0f);
    const RgbaImage image = Draw();
    // Centre (135, 240): the upper-right quarter is filled, the others are not.
    EXPECT_TRUE(RedAt(image, 135 + 50, 240 + 50));
    EXPECT_FALSE(RedAt(image, 135 - 50, 240 + 50));
    EXPECT_FALSE(RedAt(image, 135 + 50, 240 - 50));
    EXPECT_FALSE(RedAt(image, 135 - 50, 240 - 50));
}

TEST_F(UiPassTest, AMaskClipsWhatIsUnderIt) {
    GameObject* mask = GameObject::Create("Mask", &canvas->GetTransform());
    RectTransform& rt = RectTransform::Of(*mask);
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetPivot({0.0f, 0.0f});
    rt.SetAnchoredPosition({50.0f, 50.0f});
    rt.SetSizeDelta({100.0f, 100.0f});
    mask->AddComponent<RectMask>();
    // Placed relative to the mask, whose corner is at (50, 50), the image covers 10 to 210 on both
    // axes while the mask lets through 50 to 150. So 60 and 145 show, and 30 and 160 are inside
    // the image but cut away.
    AddImage(mask, {-40.0f, -40.0f}, {200.0f, 200.0f});
    engine.Tick(0.0f);
    const RgbaImage image = Draw();
    EXPECT_TRUE(RedAt(image, 60, 60));
    EXPECT_TRUE(RedAt(image, 145, 145));
    EXPECT_FALSE(RedAt(image, 30, 30)) << "outside the mask, though inside the image";
    EXPECT_FALSE(RedAt(image, 160, 160));
}

}  // namespace
}  // namespace sc
