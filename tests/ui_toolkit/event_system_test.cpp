/*
 * Checks which element receives a press, click or drag when several lie under the pointer. The
 * tests place buttons at known rectangles, feed pointer positions with pressed and released flags
 * to the event system, and read click counters to see who was reached. One test goes through the
 * engine's input queue instead, which shows that queued events arrive at the same buttons when the
 * engine ticks.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/ui_toolkit/ui_fixture.h"

namespace sc {
namespace {

using EventSystemTest = UiFixture;

// The buttons share the square from 100 to 200 on both axes. At (150, 150) the later sibling wins
// and the earlier one gets nothing; (50, 50) belongs to the lower button alone.
TEST_F(EventSystemTest, TopmostOfOverlappingButtonsTakesTheClick) {
    int below = 0, above = 0;
    MakeButton("Below", canvasObject, {0, 0}, {200, 200}, &below);
    MakeButton("Above", canvasObject, {100, 100}, {200, 200}, &above);
    Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({50, 50});
    EXPECT_EQ(below, 1);
}

// The popup's button is created before the base button, so creation order would put it underneath;
// the sorting order of 10 must outweigh that.
TEST_F(EventSystemTest, HigherCanvasDrawsAndTakesHitsOnTopWhateverTheCreationOrder) {
    GameObject* popupObject = GameObject::Create("Popup");
    popupObject->AddComponent<Canvas>().sortingOrder = 10;
    int popup = 0, base = 0;
    Button& popupButton = MakeButton("PopupButton", popupObject, {0, 0}, {200, 200}, &popup);
    MakeButton("BaseButton", canvasObject, {0, 0}, {200, 200}, &base);
    Tap({100, 100});
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(base, 0);

    UiDrawList list;
    list.Build();
    // The list runs from back to front, so the popup's image has to come last. The canvases carry
    // no image of their own, which leaves the two buttons as its items.
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(&list.Items()[1].image->GetGameObject(), &popupButton.GetGameObject());
    EXPECT_EQ(list.Items()[1].sortingOrder, 10);
}

// Group settings and what must follow from them: whether a button under the panel gets its click,
// and whether the pointer counts as over the UI where there is nothing but the panel and its
// child.
struct BlockCase {
    const char* name;
    bool interactable;
    bool blocksRaycasts;
    bool buttonBelowClicks;
    bool overUi;
};

class PanelOverButton : public UiFixture, public ::testing::WithParamInterface<BlockCase> {};

// The panel covers 0 to 600 and hides the lower button at 0 to 300, while its own button sits at
// 400 to 500, clear of the lower one. A group that is not interactable still swallows the tap, so
// neither button is clicked; one that lets raycasts pass opens the way to the lower button but
// also makes its own child unreachable.
TEST_P(PanelOverButton, GroupDecidesWhetherTheButtonBelowIsReached) {
    const BlockCase& c = GetParam();
    int below = 0, inside = 0;
    MakeButton("Below", canvasObject, {0, 0}, {300, 300}, &below);
    GameObject* panel = MakeRect("Panel", canvasObject, {0, 0}, {600, 600});
    panel->AddComponent<Image>();
    auto& group = panel->AddComponent<CanvasGroup>();
    group.interactable = c.interactable;
    group.blocksRaycasts = c.blocksRaycasts;
    MakeButton("Inside", panel, {400, 400}, {100, 100}, &inside);

    Tap({100, 100});
    EXPECT_EQ(below, c.buttonBelowClicks ? 1 : 0);
    // True in all three cases, because the pointer meets either the panel or, when the panel lets
    // it through, the button below.
    EXPECT_EQ(Events().IsPointerOverGameObject(), true);
    Tap({450, 450});
    EXPECT_EQ(inside, c.interactable && c.blocksRaycasts ? 1 : 0);
    EXPECT_EQ(Events().IsPointerOverGameObject(), c.overUi);
}

INSTANTIATE_TEST_SUITE_P(Groups, PanelOverButton,
                         ::testing::Values(BlockCase{"interactable", true, true, false, true},
                                           BlockCase{"not_interactable_still_blocks", false, true,
                                                     false, true},
                                           BlockCase{"passes_raycasts", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the failing orders first on the same button, then a normal tap. The final count of 1 shows
// that none of the broken presses left state behind that blocks or adds a click.
TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheButton) {
    int clicks = 0;
    Button& button = MakeButton("Button", canvasObject, {0, 0}, {200, 200}, &clicks);

    Events().ProcessPointer({100, 100}, true, false);
    EXPECT_TRUE(button.IsPressed());
    Events().ProcessPointer({500, 500}, false, true);  // released elsewhere
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());

    Events().ProcessPointer({500, 500}, true, false);  // pressed elsewhere, released on it
    Events().ProcessPointer({100, 100}, false, true);
    EXPECT_EQ(clicks, 0);

    Events().ProcessPointer({100, 100}, true, false);  // switched off between press and release
    // The press was accepted while the button was interactable, so the flag has to be looked at
    // again on release.
    button.interactable = false;
    Events().ProcessPointer({100, 100}, false, true);
    EXPECT_EQ(clicks, 0);

    button.interactable = true;
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastTargetOffAndMasksLetThePointerThrough) {
    int clicks = 0;
    MakeButton("Button", canvasObject, {0, 0}, {200, 200}, &clicks);
    // Created after the button and covering it completely, so it would take the tap if it were a
    // raycast target.
    MakeRect("Label", canvasObject, {0, 0}, {200, 200})->AddComponent<Image>().raycastTarget =
        false;
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    GameObject* mask = MakeRect("Mask", canvasObject, {500, 500}, {100, 100});
    mask->AddComponent<RectMask>();
    int masked = 0;
    MakeButton("Masked", mask, {0, 0}, {400, 400}, &masked);  // reaches past the mask
    // The masked button spans 500 to 900 but is cut to the mask's 500 to 600. The tap at 550
    // counts; the one at 800 is inside the button yet outside the mask, so it does not.
    Tap({550, 550});
    Tap({800, 800});
    EXPECT_EQ(masked, 1);
}

TEST_F(EventSystemTest, EngineInputDrivesClicksAndAnswersPointerOverUi) {
    int clicks = 0;
    MakeButton("Button", canvasObject, {0, 0}, {200, 200}, &clicks);
    InputSystem& input = Input::System();
    // Down and up are queued in separate frames, so the press is handled by one tick and the
    // release by the next.
    input.QueueEvent(InputEvent::PointerDown(0, {100, 100}));
    engine.Tick(0.016f);
    input.QueueEvent(InputEvent::PointerUp(0, {100, 100}));
    engine.Tick(0.016f);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::IsPointerOverUi());
    EXPECT_TRUE(input.IsPointerOverUi({150, 150}));
    EXPECT_FALSE(input.IsPointerOverUi({700, 700}));
}

// The pointer stays over the bubble throughout, even at the release, so the missing click is due
// to the drag and not to leaving the button. The bubble has no drag handler of its own, and the
// drag goes to its parent, the map.
TEST_F(EventSystemTest, DragGoesToTheDragHandlerAndCancelsTheButtonPress) {
    GameObject* map = MakeRect("Map", canvasObject, {0, 0}, {1080, 1920});
    map->AddComponent<Image>().color = {0, 0, 0, 0};
    auto& trigger = map->AddComponent<EventTrigger>();
    int begins = 0, drags = 0, ends = 0, clicks = 0;
    glm::vec2 dragged{0.0f};
    trigger.onBeginDrag.Subscribe([&](const PointerEventData&) { ++begins; });
    trigger.onDrag.Subscribe([&](const PointerEventData& d) { ++drags, dragged += d.delta; });
    trigger.onEndDrag.Subscribe([&](const PointerEventData&) { ++ends; });
    Button& bubble = MakeButton("Bubble", map, {100, 100}, {200, 200}, &clicks);

    Events().ProcessPointer({150, 150}, true, false);
    Events().ProcessPointer({155, 150}, false, false);  // under the threshold
    EXPECT_EQ(begins, 0);
    EXPECT_TRUE(bubble.IsPressed());
    Events().ProcessPointer({200, 150}, false, false);
    Events().ProcessPointer({260, 170}, false, false);
    EXPECT_EQ(begins, 1);
    EXPECT_FALSE(bubble.IsPressed());
    Events().ProcessPointer({250, 150}, false, true);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
    // The x deltas are 45 from 155 to 200, then 60 to 260, then -10 to 250, which makes 95. The
    // move that comes with the release has to be included, or the sum would be 105; in y, 20 and
    // -20 cancel out.
    EXPECT_GE(drags, 2);
    // Drag deltas add up from the press's last position before the drag began.
    EXPECT_NEAR(dragged.x, 95, 1e-3f);
    EXPECT_NEAR(dragged.y, 0, 1e-3f);
}

}  // namespace
}  // namespace sc
