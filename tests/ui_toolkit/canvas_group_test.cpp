/*
 * Checks how canvas groups affect what lies under them: the alpha of graphics, the response of
 * buttons and the resulting draw list. A group's effect is combined up the parent chain until an
 * enabled group ignores its parents. The tests build small trees of rectangles on the fixture's
 * canvas and change the groups in place.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/ui_toolkit/ui_fixture.h"

namespace sc {
namespace {

using CanvasGroupTest = UiFixture;

TEST_F(CanvasGroupTest, AlphaMultipliesDownUntilAGroupIgnoresItsParents) {
    GameObject* panel = MakeRect("Panel", canvasObject, {0, 0}, {500, 500});
    GameObject* inner = MakeRect("Inner", panel, {0, 0}, {200, 200});
    GameObject* leaf = MakeRect("Leaf", inner, {0, 0}, {50, 50});
    auto& outer = panel->AddComponent<CanvasGroup>();
    auto& middle = inner->AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    middle.alpha = 0.5f;
    // Both groups count: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.25f);

    middle.ignoreParentGroups = true;
    // Only the inner group's 0.5 is left, as the walk upwards stops there.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.5f);

    middle.SetEnabled(false);  // a disabled group has no effect
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.5f);
    // The 0.5 above now comes from the outer group, though the number is the same. Setting that
    // group to 0 proves it, and shows that a disabled group no longer shields its children.
    outer.alpha = 0.0f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.0f);
}

TEST_F(CanvasGroupTest, NonInteractableGroupDisablesTheButtonsUnderIt) {
    GameObject* panel = MakeRect("Panel", canvasObject, {0, 0}, {500, 500});
    auto& group = panel->AddComponent<CanvasGroup>();
    GameObject* row = MakeRect("Row", panel, {0, 0}, {500, 100});
    int clicks = 0;
    Button& button = MakeButton("Play", row, {0, 0}, {100, 100}, &clicks);

    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);

    auto& rowGroup = row->AddComponent<CanvasGroup>();
    // The row's own group allows input and cuts off the panel's ban, so the same tap now counts.
    rowGroup.ignoreParentGroups = true;
    EXPECT_TRUE(button.IsInteractable());
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasGroupTest, DrawListAppliesGroupAlphaAndSkipsInvisibleGraphics) {
    GameObject* panel = MakeRect("Panel", canvasObject, {0, 0}, {500, 500});
    panel->AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& image = MakeRect("Gauge", panel, {10, 10}, {100, 20})->AddComponent<Image>();
    image.color = {1, 0, 0, 0.8f};
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 1.7f;
    // This image has alpha 0 and the next object is inactive, so neither may enter the list and
    // one item remains.
    MakeRect("Hidden", panel, {0, 0}, {10, 10})->AddComponent<Image>().color = {1, 1, 1, 0};
    GameObject* off = MakeRect("Off", panel, {0, 0}, {10, 10});
    off->AddComponent<Image>();
    off->SetActive(false);

    UiDrawList list;
    list.Build();
    ASSERT_EQ(list.Items().size(), 1u);
    const UiDrawItem& item = list.Items()[0];
    EXPECT_EQ(item.image, &image);
    // The image's 0.8 times the group's 0.5 gives 0.4. The fill of 1.7 is limited to 1 below, and
    // the lower edge is 10 + 20 = 30.
    EXPECT_FLOAT_EQ(item.color.w, 0.4f);
    EXPECT_FLOAT_EQ(item.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(item.rect.min.x, 10);
    EXPECT_FLOAT_EQ(item.rect.max.y, 30);
}

}  // namespace
}  // namespace sc
