#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"
#include "stage/level_mgr.h"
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
    // A finger held on the card, off its buttons.
    const glm::vec2 card = RectTransform::Of(Named(Panel(), "Title")).ScreenRect().Center();
    Input().QueueEvent(InputEvent::PointerDown(0, card));
    Step(2.0f);
    EXPECT_EQ(Time::Seconds(), gameTime) << "game time stands still";
    EXPECT_EQ(KnightY(), y) << "the knight does not climb while paused";
    Input().QueueEvent(InputEvent::PointerUp(0, card));
    engine.Tick(kFrame);
    TapKey(Key::Escape);
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_FALSE(Panel().ActiveSelf());
    Step(0.2f);
    EXPECT_GT(Time::Seconds(), gameTime);
}

// The title stands inside the card's top edge and clear of the switches and buttons below it;
// the card stays under the play screen's stage label, and the inset view of the enemy (drawn
// over the UI) is put away while paused and comes back after.
TEST_F(PauseTest, TheTitleSitsInsideTheCardAndNothingCoversIt) {
    StartPlay();
    MainCam& cam = Cam();
    ASSERT_TRUE(cam.m_enemyCam->Enabled()) << "stage 3 starts with the inset shown";
    TapKey(Key::Escape);
    ASSERT_TRUE(Pause().IsPaused());
    auto rect = [](GameObject& object) { return RectTransform::Of(object).GetWorldRect(); };
    const UiRect card = rect(Named(Panel(), "PauseCard"));
    const UiRect title = rect(Named(Panel(), "Title"));
    EXPECT_TRUE(card.Contains(title.min) && card.Contains(title.max))
        << "the title leaves the card";
    for (const char* below : {"SoundRow", "VibrateRow", "ResumeButton", "ToLobbyButton"}) {
        EXPECT_TRUE(title.Intersect(rect(Named(Panel(), below))).Empty()) << below;
        EXPECT_TRUE(card.Contains(rect(Named(Panel(), below)).Center())) << below;
    }
    GameObject& stageLabel = Named(PanelObject(MASTER_UI_PANEL::IN_GAME), "StageCaption");
    EXPECT_TRUE(card.Intersect(rect(stageLabel)).Empty()) << "the card covers the stage label";
    EXPECT_FALSE(cam.m_enemyCam->Enabled());
    EXPECT_FALSE(cam.m_objEnemyCamBorder->ActiveSelf());
    TapKey(Key::Escape);
    ASSERT_FALSE(Pause().IsPaused());
    EXPECT_TRUE(cam.m_enemyCam->Enabled()) << "the inset comes back with play";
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

// Left with the button still held, mid-climb or just after a foothold started the knight on
// the next section: the lobby comes back as a fresh one, the camera at its
// lobby view and the knight standing where a run starts.
class PauseLeaveTest : public PauseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseLeaveTest, TheLobbyLeftToHasItsOwnViewAndAKnightStandingStill) {
    const bool atFoothold = GetParam();
    Step(2.0f);  // the lobby camera's first follow
    Camera& camera = *Camera::Main();
    const glm::vec3 lobbyView = camera.GetTransform().Position();
    const float startY = KnightY();
    StartPlay();
    HoldSpace(true);
    Step(1.0f);
    ASSERT_GT(KnightY(), startY + 0.5f) << "the knight climbed";
    if (atFoothold) {
        HoldSpace(false);  // the shield up while the knight crosses
        LevelMgr::InLevelScene()->GetFoothold(&Knight());
        Step(1.4f);  // moved across the foothold and started on the next section
        HoldSpace(true);
    }
    TapKey(Key::Escape);
    Named(Panel(), "ToLobbyButton").GetComponent<Button>()->Click();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    Step(2.0f);
    EXPECT_NEAR(KnightY(), startY, 1e-3f) << "the knight climbs on in the lobby";
    EXPECT_FLOAT_EQ(camera.orthographicSize, MainCam::kLobbyOrthoSize);
    EXPECT_NEAR(camera.GetTransform().Position().y, lobbyView.y, 0.05f);
    HoldSpace(false);
}

INSTANTIATE_TEST_SUITE_P(Moments, PauseLeaveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AtAFoothold" : "MidClimb"; });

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
