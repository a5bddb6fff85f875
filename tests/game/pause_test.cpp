#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game_fixture.h"
#include "ui/ui_pause_panel.h"

namespace sc::test {
namespace {

class PauseTest : public GameFixture {
  protected:
    void TearDown() override {
        Application::SetFocused(true);
        GameFixture::TearDown();
    }
    UIPausePanel& Pause() { return *GameObject::Find("Pause")->GetComponent<UIPausePanel>(); }
    GameObject& Panel() { return Named(*GameObject::Find("Pause"), "PausePanel"); }
    float KnightY() { return Knight().GetTransform().Position().y; }
};

TEST_F(PauseTest, EscapeStopsPlayWithItsPanelAndEscapeAgainGoesOn) {
    StartPlay();
    TapKey(Key::Escape);
    ASSERT_TRUE(Pause().IsPaused());
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    const double gameTime = Time::Seconds();
    const float y = KnightY();
    HoldSpace(true);
    Step(2.0f);
    EXPECT_EQ(Time::Seconds(), gameTime) << "game time stands still";
    EXPECT_EQ(KnightY(), y) << "the knight does not climb while paused";
    HoldSpace(false);
    TapKey(Key::Escape);
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_FALSE(Panel().ActiveSelf());
    Step(0.2f);
    EXPECT_GT(Time::Seconds(), gameTime);
}

TEST_F(PauseTest, LosingTheFocusPausesAndTheResumeButtonGoesOn) {
    StartPlay();
    Application::SetFocused(false);
    Step(0.1f);
    ASSERT_TRUE(Pause().IsPaused());
    Application::SetFocused(true);
    Step(0.5f);
    EXPECT_TRUE(Pause().IsPaused()) << "the player resumes, not the window";
    Named(Panel(), "ResumeButton").GetComponent<Button>()->Click();
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(PauseTest, TheLobbyButtonLeavesTheStageForTheLobby) {
    StartPlay();
    TapKey(Key::Escape);
    ASSERT_TRUE(Pause().IsPaused());
    Named(Panel(), "ToLobbyButton").GetComponent<Button>()->Click();
    Step(kSettleSeconds);
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    EXPECT_TRUE(master->InLobby());
    EXPECT_EQ(Game().CurrentStage(), stage) << "leaving is no clear";
}

// After a clear the next stage is left from the pause while the enemy shoots: the stage the
// clear reached stays, and the lobby has no shot, no warning and a living knight.
TEST_F(PauseTest, AStageLeftAfterAClearNeitherAdvancesNorFollowsIntoTheLobby) {
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    for (const char* group : {"ClaimGroup", "SunsetClaimGroup"}) {
        GameObject& claims = Named(PanelObject(MASTER_UI_PANEL::CLEAR), group);
        if (claims.ActiveInHierarchy())
            Named(claims, "ClaimButton").GetComponent<Button>()->Click();
    }
    ASSERT_TRUE(StepUntil([&] { return Game().CurrentStage() == stage + 1; }, 6.0f));
    Step(kSettleSeconds);
    StartPlay();
    Step(4.0f);
    ASSERT_FALSE(Knight().IsDead());
    TapKey(Key::Escape);
    Named(Panel(), "ToLobbyButton").GetComponent<Button>()->Click();
    Step(kSettleSeconds + 2.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    EXPECT_EQ(Game().CurrentStage(), stage + 1) << "leaving is no second clear";
    EXPECT_FALSE(Knight().IsDead());
    int flying = 0;
    for (Transform* shot : GameObject::Find("Flying")->GetTransform().Children())
        flying += shot->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(flying, 0);
}

TEST_F(PauseTest, OnlyPlayPauses) {
    TapKey(Key::Escape);
    EXPECT_FALSE(Pause().IsPaused()) << "the lobby";
    Application::SetFocused(false);
    Step(0.1f);
    EXPECT_FALSE(Pause().IsPaused());
    Application::SetFocused(true);
    StartPlay();
    master->GameOver();
    Step(kSettleSeconds);
    TapKey(Key::Escape);
    EXPECT_FALSE(Pause().IsPaused()) << "the game-over panel";
}

}  // namespace
}  // namespace sc::test
