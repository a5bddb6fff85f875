/*
 * Checks the arithmetic between anchors, pivot, offsets, anchored position and size on one side
 * and the resulting screen rectangle on the other. A table of layouts covers the static cases in
 * both directions: from position and size to the rectangle, and from offsets back to position and
 * size. The remaining tests change something afterwards, such as the transform, the screen size or
 * the scale, and check that the derived values follow. Numbers assume the 1080x1920 canvas at
 * scale 1 unless a test sets another screen.
 */
#include <gtest/gtest.h>

#include "tests/ui_toolkit/ui_fixture.h"

namespace sc {
namespace {

// One layout and its rectangle. The size is the anchor span plus sizeDelta, and the pivot point
// lies at its fraction of the anchor span plus anchoredPosition. The lower corner is that point
// less pivot times size.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // screen pixels on a 1080x1920 canvas
};

// The last case traced: the size is (1080 - 80, 1920 - 60) = (1000, 1860). The pivot point is (270
// + 40, 1440 - 30) = (310, 1410), and taking off (250, 1395) gives the lower corner (60, 15).
const LayoutCase kCases[] = {
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {{440, 910}, {640, 1010}}},
    {"bottom_left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
    {"top_right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {{970, 1850}, {1070, 1900}}},
    {"stretch_inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-100, -200},
     {{50, 100}, {1030, 1820}}},
    {"bottom_strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}, {{0, 0}, {1080, 150}}},
    {"top_centre_pivot",
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {0, -100},
     {300, 200},
     {{390, 1620}, {690, 1820}}},
    {"stretch_off_centre_pivot",
     {0, 0},
     {1, 1},
     {0.25f, 0.75f},
     {40, -30},
     {-80, -60},
     {{60, 15}, {1060, 1875}}},
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, ScreenRectFollowsAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    GameObject* o = GameObject::Create("Box", &canvasObject->GetTransform());
    auto& rt = RectTransform::Of(*o);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);

    const UiRect r = rt.ScreenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);

    // The offsets are the same rectangle measured from the anchor corners.
    const glm::vec2 anchorLow = c.anchorMin * glm::vec2(1080, 1920);
    const glm::vec2 anchorHigh = c.anchorMax * glm::vec2(1080, 1920);
    // For "stretch_inset" this makes OffsetMin (50, 100) and OffsetMax (-50, -100): the upper
    // offset is negative when the rectangle ends inside the anchors.
    EXPECT_NEAR(rt.OffsetMin().x, r.min.x - anchorLow.x, 1e-3f);
    EXPECT_NEAR(rt.OffsetMin().y, r.min.y - anchorLow.y, 1e-3f);
    EXPECT_NEAR(rt.OffsetMax().x, r.max.x - anchorHigh.x, 1e-3f);
    EXPECT_NEAR(rt.OffsetMax().y, r.max.y - anchorHigh.y, 1e-3f);

    // Writing the offsets back reproduces position and size.
    auto& copy = RectTransform::Of(*GameObject::Create("Copy", &canvasObject->GetTransform()));
    // Anchors and pivot come first, because the offsets are measured from the anchors and the
    // position found from them depends on the pivot. For "bottom_left", offsets (10, 20) and (110,
    // 70) give back position (10, 20) and size (100, 50).
    copy.SetAnchors(c.anchorMin, c.anchorMax);
    copy.SetPivot(c.pivot);
    copy.SetOffsetMin(rt.OffsetMin());
    copy.SetOffsetMax(rt.OffsetMax());
    EXPECT_NEAR(copy.AnchoredPosition().x, c.anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(copy.AnchoredPosition().y, c.anchoredPosition.y, 1e-3f);
    EXPECT_NEAR(copy.SizeDelta().x, c.sizeDelta.x, 1e-3f);
    EXPECT_NEAR(copy.SizeDelta().y, c.sizeDelta.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, ZeroingBottomOffsetAndHeightKeepsTheXValues) {
    auto& rt = RectTransform::Of(*GameObject::Create("BannerPanel", &canvasObject->GetTransform()));
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetOffsetMin({12, 40});
    rt.SetOffsetMax({-12, 220});
    // Both writes pass the current x through, so the width delta stays -12 - 12 = -24. The pivot
    // is on the bottom edge, so dropping the height to 0 afterwards does not lift the bottom
    // offset from 0.
    rt.SetOffsetMin({rt.OffsetMin().x, 0});
    rt.SetSizeDelta({rt.SizeDelta().x, 0});
    EXPECT_FLOAT_EQ(rt.OffsetMin().x, 12);
    EXPECT_FLOAT_EQ(rt.SizeDelta().x, -24);
    EXPECT_FLOAT_EQ(rt.ScreenRect().min.y, 0);
    EXPECT_FLOAT_EQ(rt.ScreenRect().Height(), 0);
}

TEST_F(RectTransformTest, TransformMovesAndAnchoredPositionAgree) {
    GameObject* o = MakeRect("Token", canvasObject, {100, 200}, {50, 50});
    auto& rt = RectTransform::Of(*o);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 100);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 200);

    // A tween or the game moving the Transform moves the element; anchoredPosition follows.
    o->GetTransform().SetPosition({400, 700, 0});
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().x, 400);
    EXPECT_FLOAT_EQ(rt.AnchoredPosition().y, 700);
    EXPECT_FLOAT_EQ(rt.ScreenRect().min.x, 400);

    // The same link in the other direction: writing the anchored position moves the transform.
    rt.SetAnchoredPosition({10, 20});
    EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 10);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 20);
}

TEST_F(RectTransformTest, CornerAnchoredElementStaysOnItsCornerWhenTheScreenChanges) {
    GameObject* o = GameObject::Create("Corner", &canvasObject->GetTransform());
    auto& rt = RectTransform::Of(*o);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({0, 0});

    Screen::SetSize(540, 960);  // half size: scale 0.5, same canvas units
    // The canvas is fitted again during the frame, so the rectangle is read after a tick. The 100
    // units of width then cover 50 pixels.
    engine.Tick(0.016f);
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    UiRect r = rt.ScreenRect();
    EXPECT_NEAR(r.max.x, 540, 1e-3f);
    EXPECT_NEAR(r.max.y, 960, 1e-3f);
    EXPECT_NEAR(r.Width(), 50, 1e-3f);

    Screen::SetSize(1080, 2340);  // a taller phone: the corner follows the new top edge
    engine.Tick(0.016f);
    r = rt.ScreenRect();
    EXPECT_NEAR(r.max.x, 1080, 1e-2f);
    EXPECT_NEAR(r.max.y, 2340, 1e-2f);
}

// Against the 1080x1920 reference, this screen has a width ratio of 1.778 and a height ratio of
// 0.5625. Halfway between them is 1, not the plain average of 1.17: the blend is geometric, and
// the two ratios are reciprocals.
TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeight) {
    Screen::SetSize(1920, 1080);
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1920.0f / 1080.0f, 1e-4f);
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1080.0f / 1920.0f, 1e-4f);
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-4f);
}

// Expand takes the smaller of the two ratios, so the canvas is never less than the reference on
// either axis. At 1920x1080 the scale is 0.5625, which gives 1920 / 0.5625 = 3413.33 by 1920
// units.
TEST_F(RectTransformTest, ExpandKeepsTheWholeReferenceLayoutOnEveryAspect) {
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Case {
        int width, height;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {{1080, 1920, {1080, 1920}},
                          {540, 960, {1080, 1920}},
                          {1080, 2520, {1080, 2520}},
                          {540, 1260, {1080, 2520}},
                          {1920, 1080, {3413.33f, 1920}}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.01f) << c.width << "x" << c.height;
    }
    Screen::SetSize(1080, 1920);
}

TEST_F(RectTransformTest, ScaledElementHitsWithinItsScaledRect) {
    GameObject* o = MakeRect("Seat", canvasObject, {100, 100}, {100, 100});
    o->GetTransform().SetLocalScale({2, 2, 1});
    auto& rt = RectTransform::Of(*o);
    // Doubled from its corner, the seat reaches from 100 to 300, so 290 hits although the unscaled
    // rectangle ends at 200.
    EXPECT_TRUE(rt.ContainsScreenPoint({290, 290}));
    o->GetTransform().SetLocalScale({0, 0, 0});
    // At zero scale nothing is hit, not even the point on which the element has collapsed.
    EXPECT_FALSE(rt.ContainsScreenPoint({100, 100}));
}

}  // namespace
}  // namespace sc
