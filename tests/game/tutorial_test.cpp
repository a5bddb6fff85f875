/*
 * Plays the early stages as a new player would and checks the help shown on the way: the card that
 * all but stops time, the arrow lesson that stops it fully, and the hand hint that leaves the game
 * running. Each fixture picks its stage before the master scene loads or leaves it to the base.
 * The tests then press StartButton, wait on conditions or fixed times, and read the panel's
 * objects together with the global time scale, which shows whether a lesson has let go of the
 * game.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/ui/canvas_group.h"
#include "game_fixture.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

class TutorialStageTest : public GameFixture, public ::testing::WithParamInterface<int> {
  protected:
    // The stage is chosen before the base hook runs, so it is settled by the time the master scene
    // loads.
    void BeforeMasterLoads() override {
        stage = GetParam();
        GameFixture::BeforeMasterLoads();
    }
    Transform& ConfirmButton() { return *Ingame().m_tutoConfirmBtn; }
    float Scale(Transform& t) { return t.LocalScale().x; }
};

// The card comes up while the game stands almost still; it must still reach its full size, and
// so must its button.
TEST_P(TutorialStageTest, TheCardAndItsButtonComeUpToFullSizeWhileTimeStandsStill) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    ASSERT_TRUE(StepUntil([&] { return Card().ActiveInHierarchy(); }, 3.0f)) << "no card";
    EXPECT_LT(Time::Scale(), 0.01f);
    // With the scale below 0.01, this second moves scaled time by less than 0.01 s. The card can
    // reach full size here only if its growth does not follow scaled time.
    Step(1.0f);
    EXPECT_NEAR(Scale(Card().GetTransform()), 1.0f, 0.01f);
    // The button comes later than the card, so it gets its own wait and then half a second to
    // grow.
    ASSERT_TRUE(
        StepUntil([&] { return ConfirmButton().GetGameObject().ActiveInHierarchy(); }, 2.5f));
    Step(0.5f);
    EXPECT_NEAR(Scale(ConfirmButton()), 1.0f, 0.01f);
    EXPECT_NEAR(Tutorial().GetComponent<CanvasGroup>()->alpha, 1.0f, 0.01f);
    Press(MASTER_UI_PANEL::IN_GAME, "ConfirmButton");
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    // Time is back to normal at the press itself, but the tutorial object goes inactive a little
    // later, hence the wait before the check.
    Step(0.6f);
    EXPECT_FALSE(Tutorial().ActiveSelf());
}

// Passed once, the lesson does not hold the player up again: a retry of the stage shows the
// small hand hint instead of the card, and the game runs at full speed.
TEST_P(TutorialStageTest, ARetryAfterTheCardWasPassedSkipsIt) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    ASSERT_TRUE(
        StepUntil([&] { return ConfirmButton().GetGameObject().ActiveInHierarchy(); }, 5.0f));
    Step(0.5f);
    // This press is what counts as passing the lesson; the run is then lost on purpose to get back
    // to the lobby and start the same stage again.
    Press(MASTER_UI_PANEL::IN_GAME, "ConfirmButton");
    master->GameOver();
    Step(kSettleSeconds);
    Press(MASTER_UI_PANEL::GAMEOVER, "BackToLobbyButton");
    Step(2.0f * kSettleSeconds);
    ASSERT_TRUE(master->InLobby());
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    // As long as the first run was given to bring up the card and its button, so a card that came
    // back would be showing by now.
    Step(5.0f);
    EXPECT_FALSE(Card().ActiveInHierarchy()) << "the card came back";
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Ingame().HoldsTheAttack());
    EXPECT_TRUE(Tutorial().ActiveSelf()) << "the hand hint stays";
}

// The stage number goes into the test's name: 1 gives Stage1 and 2 gives Stage2.
INSTANTIATE_TEST_SUITE_P(Stages, TutorialStageTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const auto p = info.param;
                             return std::string("Stage" + std::to_string(p));
                         });

class ArrowLessonTest : public GameFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 2;
        GameFixture::BeforeMasterLoads();
    }
    // Gets the card out of the way so that the arrow lesson can follow. A failed ASSERT in here
    // ends only this helper, and the calling test goes on.
    void PassTheCard() {
        Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
        ASSERT_TRUE(StepUntil(
            [&] { return Ingame().m_tutoConfirmBtn->GetGameObject().ActiveInHierarchy(); }, 5.0f));
        Step(0.5f);
        Press(MASTER_UI_PANEL::IN_GAME, "ConfirmButton");
    }
    GameObject& Lesson() { return Named(*GameObject::Find("UI"), "ArrowTutorial"); }
    // The closest flying arrow to the knight's head.
    float ClosestArrow() {
        // Inactive children of Flying are skipped; with no active arrow the result stays at 1e9.
        float closest = 1e9f;
        for (Transform* arrow : GameObject::Find("Flying")->GetTransform().Children())
            if (arrow->GetGameObject().ActiveSelf())
                closest = std::min(
                    closest, glm::length(arrow->Position() - Knight().HeadTransform()->Position()));
        return closest;
    }
};

// A new player holds: the lesson must catch the arrow before it reaches him, and let him block
// it once he lets go.
TEST_F(ArrowLessonTest, HoldingThroughTheLessonStopsTheArrowShortAndReleasingBlocksIt) {
    PassTheCard();
    HoldSpace(true);
    // The lesson sets the scale to exactly 0, unlike the card, which leaves a small remainder, so
    // an exact comparison works.
    ASSERT_TRUE(StepUntil([] { return Time::Scale() == 0.0f; }, 8.0f))
        << "the lesson never stopped time";
    // Holding on for two more seconds shows that the stop lasts and that the arrow does not creep
    // on to the knight.
    Step(2.0f);
    EXPECT_FALSE(Knight().IsDead());
    EXPECT_EQ(Stats().bodyHits, 0);
    EXPECT_GT(ClosestArrow(), 0.8f) << "the arrow stands clear of the knight";
    EXPECT_TRUE(Lesson().ActiveSelf());
    HoldSpace(false);
    // Either outcome ends the wait, so a knight who dies fails at the next check instead of
    // running out the four seconds.
    ASSERT_TRUE(StepUntil([&] { return Stats().blocks > 0 || Knight().IsDead(); }, 4.0f));
    EXPECT_FALSE(Knight().IsDead());
    EXPECT_EQ(Stats().blocks, 1);
}

// Death has to undo the lesson's stop, or the game over panel would stand in frozen time. The key
// is still held when the run ends.
TEST_F(ArrowLessonTest, AfterDeathHoldingNeitherStopsTimeNorShowsTheLesson) {
    PassTheCard();
    HoldSpace(true);
    ASSERT_TRUE(StepUntil([] { return Time::Scale() == 0.0f; }, 8.0f));
    master->GameOver();  // as a trap would
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Lesson().ActiveSelf()) << "no banner over the game-over panel";
    // Letting go and pressing again tries a fresh press too, since the key held since before the
    // death is only one way to set the lesson off.
    HoldSpace(false);
    Step(0.2f);
    HoldSpace(true);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Lesson().ActiveSelf());
}

class HandHintTest : public GameFixture {};

TEST_F(HandHintTest, SpaceDismissesTheHandHintAsATouchDoes) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(3.6f);
    ASSERT_TRUE(Tutorial().ActiveSelf()) << "the hint shows to a player who waits";
    ASSERT_TRUE(
        Ingame().m_objTutorial->GetChild(TutorialChildren::kHand)->GetGameObject().ActiveSelf());
    HoldSpace(true);
    Step(0.5f);
    EXPECT_FALSE(Tutorial().ActiveSelf());
}

// The sprite and the caption are copied as strings before the wait, because the same Image and
// Text objects are changed in place. One swap interval later both must differ from the copies.
TEST_F(HandHintTest, TheHandShowsOnePictureForHoldAndAnotherForRelease) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(3.4f);
    ASSERT_TRUE(Tutorial().ActiveSelf());
    Image& hand = *Named(Tutorial(), "Hand").GetComponent<Image>();
    const std::string first = hand.sprite;
    const std::string firstCaption = Ingame().m_text_handTuto->text;
    Step(UIIngamePanel::kHandSwapSeconds);
    EXPECT_NE(hand.sprite, first);
    EXPECT_NE(Ingame().m_text_handTuto->text, firstCaption);
}

}  // namespace
}  // namespace sc::test
