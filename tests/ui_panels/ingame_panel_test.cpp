/*
 * Checks the help shown over the play panel, along with its stars and castle meter, on the first
 * three stages. The fixture fills the scene's own panel through the panel builder, and the tests
 * activate it and step time across each delay, looking just before and just after it. Stages 1 and
 * 2 get a card that slows the game until it is confirmed, while stage 3 gets a hand hint that
 * leaves the speed alone. The time scale is global, so it is part of what the tests check and has
 * to be restored after them.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/platform/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "panels_fixture.h"
#include "ui/ui_castle_meter_gauge.h"
#include "ui/ui_ingame_panel.h"

namespace sc::test {

namespace {

// The stage has to be in the store before the master loads, so BeforeMasterLoads sets it first and
// lets the base write it.
template <int Stage>
class InGamePanelTest : public PanelsFixture<> {
  protected:
    void BeforeMasterLoads() override {
        stage = Stage;
        PanelsFixture<>::BeforeMasterLoads();
    }
    void SetUp() override {
        PanelsFixture<>::SetUp();
        // Built after the base SetUp, because the panel object it fills belongs to the loaded
        // scene.
        panel = &PanelBuilders::BuildInGamePanel(PanelTransform(MASTER_UI_PANEL::IN_GAME));
    }
    void TearDown() override {
        // A test may end with the card up and the game slowed; without this reset the next test
        // would inherit that scale.
        Time::SetScale(1.0f);
        PanelsFixture<>::TearDown();
    }
    GameObject& Overlay() { return panel->m_objTutorial->GetGameObject(); }
    GameObject& Hand() {
        return panel->m_objTutorial->GetChild(TutorialChildren::kHand)->GetGameObject();
    }
    GameObject& Card() {
        return panel->m_objTutorial->GetChild(TutorialChildren::kCard)->GetGameObject();
    }
    GameObject& Confirm() { return panel->m_tutoConfirmBtn->GetGameObject(); }
    float OverlayAlpha() { return Overlay().template GetComponent<CanvasGroup>()->alpha; }

    UIIngamePanel* panel = nullptr;
};

using StageOne = InGamePanelTest<1>;
using StageTwo = InGamePanelTest<2>;
using StageThree = InGamePanelTest<3>;

TEST_F(StageOne, TheCardComesUpAfterOneAndAHalfSecondsAndNearlyStopsTheGame) {
    Show(MASTER_UI_PANEL::IN_GAME);
    EXPECT_FALSE(Overlay().ActiveSelf());
    // 1.4 s is short of the 1.5 s delay and 1.55 s is past it, so the card must appear between the
    // two looks.
    Step(1.4f);
    EXPECT_FALSE(Overlay().ActiveSelf());
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    Step(0.15f);
    ASSERT_TRUE(Overlay().ActiveSelf());
    EXPECT_TRUE(Card().ActiveSelf());
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_FLOAT_EQ(Time::Scale(), UIIngamePanel::kCardTimeScale);
    EXPECT_EQ(panel->m_text_popupTuto->text, Localization::Translate("UIHoldToMove"));
    EXPECT_EQ(panel->m_skeletonPopupTuto->CurrentAnimation(), "touch");
    EXPECT_FALSE(Confirm().ActiveSelf());
    // The card fades in over 0.5 s of real time although the game is nearly stopped.
    StepReal(0.25f);
    // About 0.3 s into a 0.5 s fade the alpha is near 0.6. If the fade followed the slowed game
    // time it would hardly have left 0, and the lower bound would fail.
    EXPECT_GT(OverlayAlpha(), 0.2f);
    EXPECT_LT(OverlayAlpha(), 0.8f);
    StepReal(0.35f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
}

TEST_F(StageOne, TheConfirmButtonComesTwoRealSecondsLaterAndResumesTheGame) {
    Show(MASTER_UI_PANEL::IN_GAME);
    Step(1.55f);
    ASSERT_TRUE(Card().ActiveSelf());
    // The card came up at about 1.5 s, so 0.05 + 1.9 = 1.95 s have passed, just under the 2 s
    // wait; another 0.15 s makes 2.1 s.
    StepReal(1.9f);
    EXPECT_FALSE(Confirm().ActiveSelf());
    StepReal(0.15f);
    ASSERT_TRUE(Confirm().ActiveSelf());
    panel->ConfirmTutorial();
    // The speed returns at once, before any frame runs, while the overlay is still fading out.
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    Step(0.25f);
    EXPECT_TRUE(Overlay().ActiveSelf());
    EXPECT_LT(OverlayAlpha(), 0.8f);
    Step(0.3f);
    EXPECT_FALSE(Overlay().ActiveSelf());
}

TEST_F(StageOne, LeavingThePanelWithTheCardUpGivesTheGameItsSpeedBack) {
    Show(MASTER_UI_PANEL::IN_GAME);
    Step(1.55f);
    ASSERT_FLOAT_EQ(Time::Scale(), UIIngamePanel::kCardTimeScale);
    PanelObject(MASTER_UI_PANEL::IN_GAME).SetActive(false);
    // No frame is stepped in between, so the scale must be restored by the deactivation itself; an
    // inactive panel could not be relied on to do it later.
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(StageTwo, TheCardTeachesTheReleaseWithTheUntouchPicture) {
    Show(MASTER_UI_PANEL::IN_GAME);
    Step(1.55f);
    ASSERT_TRUE(Card().ActiveSelf());
    EXPECT_EQ(panel->m_text_popupTuto->text, Localization::Translate("UIReleaseToBlock"));
    EXPECT_EQ(panel->m_skeletonPopupTuto->CurrentAnimation(), "untouch");
    EXPECT_FLOAT_EQ(Time::Scale(), UIIngamePanel::kCardTimeScale);
}

// The hint waits 3 s, so it is absent at 2.9 s and up at 3.05 s. It then swaps at 1.5 s and 3 s
// after appearing, which the looks at about 1.55 s and 3.05 s catch just past each swap.
TEST_F(StageThree, AWaitingPlayerGetsTheHandHintThatAlternatesEveryOneAndAHalfSeconds) {
    Show(MASTER_UI_PANEL::IN_GAME);
    Step(2.9f);
    EXPECT_FALSE(Overlay().ActiveSelf());
    Step(0.15f);
    ASSERT_TRUE(Overlay().ActiveSelf());
    EXPECT_TRUE(Hand().ActiveSelf());
    EXPECT_FALSE(Card().ActiveSelf());
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(panel->m_text_handTuto->text, Localization::Translate("UIHoldToMove"));
    EXPECT_EQ(panel->m_skeletonHandTuto->CurrentAnimation(), "touch");
    Step(0.5f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    EXPECT_EQ(panel->m_skeletonHandTuto->CurrentAnimation(), "touch_idle");
    Step(1.0f);  // 1.5 s after the hint came up
    EXPECT_EQ(panel->m_text_handTuto->text, Localization::Translate("UIReleaseToBlock"));
    EXPECT_EQ(panel->m_skeletonHandTuto->CurrentAnimation(), "untouch");
    Step(1.5f);
    EXPECT_EQ(panel->m_text_handTuto->text, Localization::Translate("UIHoldToMove"));

    // The press is only queued here and is handled in the next frame. It fades the hint away
    // within 0.35 s, and after the release another 3 s of waiting must not bring it back.
    Press();
    Step(0.1f);
    EXPECT_TRUE(Overlay().ActiveSelf());
    EXPECT_LT(OverlayAlpha(), 1.0f);
    Step(0.25f);
    EXPECT_FALSE(Overlay().ActiveSelf());
    Release();
    Step(3.0f);
    EXPECT_FALSE(Overlay().ActiveSelf());
}

// A touch as short as 0.2 s counts as having learned the control: 5 s of idling afterwards is well
// over the 3 s that would bring up the hint.
TEST_F(StageThree, HoldingTheScreenAtOnceShowsNoHint) {
    Show(MASTER_UI_PANEL::IN_GAME);
    Press();
    Step(0.2f);
    Release();
    Step(5.0f);
    EXPECT_FALSE(Overlay().ActiveSelf());
}

TEST_F(StageThree, StarsShowOnlyOnEpicStages) {
    Show(MASTER_UI_PANEL::IN_GAME);
    // The comparison holds for either category; the check after it fixes the value for this stage,
    // so the test cannot pass with both sides true.
    EXPECT_EQ(panel->m_starParticle->GetGameObject().ActiveSelf(),
              Level().StageCategory() == STAGE_CATEGORY::EPIC);
    EXPECT_FALSE(panel->m_starParticle->GetGameObject().ActiveSelf()) << "stage 3 is a day stage";
}

TEST_F(StageThree, TheCastleMeterFillsWithTheKnightsHeight) {
    Show(MASTER_UI_PANEL::IN_GAME);
    auto* gauge =
        PanelObject(MASTER_UI_PANEL::IN_GAME).GetComponentInChildren<UICastleMeterGauge>();
    ASSERT_NE(gauge, nullptr);
    const float top = Level().TopPositionY();
    // Keeps the divisor top - 2.5 well above zero, so the three samples are really apart.
    ASSERT_GT(top, 5.0f);
    Transform& knight = Knight().GetTransform();
    const glm::vec3 start = knight.Position();
    // The samples are the floor, the midpoint and the top, which give fills of 0, 0.5 and 1. As
    // the midpoint is (top + 2.5) / 2, it lies (top - 2.5) / 2 above the floor, half of the climb.
    for (float height : {2.5f, (top + 2.5f) / 2.0f, top}) {
        knight.SetPosition({start.x, height, start.z});
        engine.Tick(kFrame);
        knight.SetPosition({start.x, height, start.z});
        engine.Tick(kFrame);
        EXPECT_NEAR(gauge->m_innerGauge->fillAmount, (height - 2.5f) / (top - 2.5f), 0.02f)
            << height;
    }
}

// Needs no scene because FillFor is static. A height of zero or less gives 0 instead of a
// division; otherwise the floor is taken off first, as in (12.5 - 2.5) / 20 = 0.5.
TEST(CastleMeterFill, ACastleWithoutHeightLeavesTheGaugeEmpty) {
    EXPECT_FLOAT_EQ(UICastleMeterGauge::FillFor(10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(UICastleMeterGauge::FillFor(10.0f, -2.5f), 0.0f);
    EXPECT_FLOAT_EQ(UICastleMeterGauge::FillFor(12.5f, 20.0f), 0.5f);
}

}  // namespace

}  // namespace sc::test
