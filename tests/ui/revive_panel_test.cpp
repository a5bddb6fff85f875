/*
 * Checks the revive offer inside the running game under three advert modes: a video that
 * completes, no connection, and a video that never becomes ready. Tests begin with OfferRevive,
 * which steps until the panel is active, so the seconds they step afterwards count from the start
 * of the offer. The expected timeline is 3 s with a full gauge, then 5 s of emptying, then game
 * over at 8 s. A pending video or an open alert freezes that clock, and tests prove it by stepping
 * past the time that was left.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/master_fixture.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_revive_panel.h"

namespace sc::test {

namespace {

// The advert mode is a template argument because Mode() is a virtual that the base fixture asks
// for; each alias below gives one mode its own suite.
template <AdsMode M>
class RevivePanelTest : public MasterFixture {
  protected:
    AdsMode Mode() const override { return M; }

    // Dies after a kill and steps until the revive panel becomes active.
    void OfferRevive() {
        EnterPlayPanel();
        // Only the kill record is forced to true; the revived flag is passed back as it stands, so
        // the helper does not disturb it.
        Knight().SetRunRecordForTest(true, Knight().IsRevived());
        master->GameOver();
        // The current panel changes at once, but its object becomes active some frames later,
        // which is why the loop below still has to step.
        ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
        while (!Shown(MASTER_UI_PANEL::REVIVE)) engine.Tick(kFrame);
    }
    GameObject& Panel() { return PanelObject(MASTER_UI_PANEL::REVIVE); }
    float Gauge() {
        return Panel().template GetComponent<UIRevivePanel>()->m_reviveTimerGauge->fillAmount;
    }
    Button& Decline() {
        return *GameObject::Find("NoThanksButton")->template GetComponent<Button>();
    }
    Text& DeclineText() {
        return *Decline()
                    .GetTransform()
                    .GetChild(ButtonChildren::kLabel)
                    ->GetGameObject()
                    .template GetComponent<Text>();
    }
    // The OK of the modal alert, as the player reads it and taps.
    void CloseAlert() {
        auto* dialog = engine.FindObjectOfType<NativeDialogPanel>();
        ASSERT_TRUE(dialog && dialog->IsAlertShown()) << "no alert";
        dialog->m_alertButton.button->Click();
        // One frame lets the game take in the closed alert before the caller measures time again.
        engine.Tick(kFrame);
    }
    SkeletonAnimation& Shield() {
        return *GameObject::Find("AngelShield")->template GetComponent<SkeletonAnimation>();
    }
};

using ReviveOnline = RevivePanelTest<AdsMode::Complete>;
using ReviveOffline = RevivePanelTest<AdsMode::Offline>;
using ReviveNeverReady = RevivePanelTest<AdsMode::NeverReady>;

TEST_F(ReviveOnline, TheGaugeWaitsThreeSecondsThenEmptiesInFiveAndTheGameIsOver) {
    OfferRevive();
    EXPECT_EQ(Shield().CurrentAnimation(), "on");
    Step(2.9f);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    EXPECT_EQ(Shield().CurrentAnimation(), "idle");
    // 2.9 + 2.6 = 5.5 s, which is 2.5 s into the 5 s of emptying, so 1 - 2.5 / 5 = 0.5. At 7 s it
    // is 1 - 4 / 5 = 0.2. The tolerance of 0.03 covers about 0.15 s of frame rounding.
    Step(2.6f);  // 5.5 s: half way down
    EXPECT_NEAR(Gauge(), 0.5f, 0.03f);
    Step(1.5f);  // 7 s
    EXPECT_NEAR(Gauge(), 0.2f, 0.03f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    Step(1.1f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
}

// Samples both sides of the two limits: 2.95 s is still transparent, 3.25 s is half way through
// the fade, and 3.55 s is past its end. The button must refuse clicks until the text is fully
// opaque, so a half-visible label cannot end the offer.
TEST_F(ReviveOnline, TheDeclineTextFadesInFromThreeSecondsAndWorksFromThreeAndAHalf) {
    OfferRevive();
    EXPECT_FALSE(Decline().interactable);
    EXPECT_FLOAT_EQ(DeclineText().color.w, 0.0f);
    EXPECT_NEAR(DeclineText().color.x, 1.0f, 1e-6f);
    EXPECT_NEAR(DeclineText().color.y, 247.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(DeclineText().color.z, 231.0f / 255.0f, 1e-6f);
    Step(2.95f);
    EXPECT_FLOAT_EQ(DeclineText().color.w, 0.0f);
    // Click() reports whether the button took the click, so false here also shows that the panel
    // has not moved on.
    EXPECT_FALSE(Decline().Click());
    Step(0.3f);
    EXPECT_GT(DeclineText().color.w, 0.2f);
    EXPECT_LT(DeclineText().color.w, 1.0f);
    EXPECT_FALSE(Decline().interactable);
    Step(0.3f);
    EXPECT_FLOAT_EQ(DeclineText().color.w, 1.0f);
    EXPECT_TRUE(Decline().interactable);
    EXPECT_TRUE(Decline().Click());
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
}

TEST_F(ReviveOnline, AWatchedVideoRevivesOnceAndWaitsForTheResume) {
    OfferRevive();
    master->Revive();
    Step(6.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE_AWAIT);
    EXPECT_TRUE(master->InLobby());
    EXPECT_TRUE(Knight().IsRevived());
    // Events are recorded by a worker, so the list is read only after waiting for it; otherwise
    // the search could run too early.
    ServicesKit::Get().analytics.WaitForWorker();
    const auto events = ServicesKit::Get().analytics.RecordedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "WatchVideo_Revive"), events.end());
    Step(1.0f);
    EXPECT_FALSE(Panel().ActiveSelf()) << "the countdown went with its panel";
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE_AWAIT);
}

// The player who chose the video is not timed out while it loads and plays.
TEST_F(ReviveOnline, AVideoStillPlayingHoldsTheCountdown) {
    OfferRevive();
    Step(3.5f);
    // At 3.5 s the gauge is near 0.9 and 4.5 s of the offer remain. The 4.6 s stepped below would
    // end it if the clock were still running, so staying on the panel proves the hold.
    const float gauge = Gauge();
    master->Revive();  // about 5.5 s of loading and playing: longer than the time left
    EXPECT_TRUE(master->IsReviveVideoPending());
    Step(4.6f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    EXPECT_NEAR(Gauge(), gauge, 0.01f);
    Step(2.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE_AWAIT)
        << "a video watched to its end revives";
    EXPECT_FALSE(master->IsReviveVideoPending());
}

// The alert that says why holds the offer while it is read; closed, the offer runs out.
TEST_F(ReviveOffline, WithoutInternetTheOfferStaysAndRunsOut) {
    OfferRevive();
    // One second into the emptying, so the gauge is near 0.8 and 4 s are left. The 8 s stepped
    // under the alert are twice that, and the 4.2 s after closing it are just enough to run out.
    Step(4.0f);
    master->Revive();
    EXPECT_EQ(ServicesKit::Get().dialogs.Alerts().size(), 1u);
    const float gauge = Gauge();
    EXPECT_LT(gauge, 1.0f);
    Step(8.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    EXPECT_NEAR(Gauge(), gauge, 0.01f);
    CloseAlert();
    Step(4.2f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
    EXPECT_FALSE(master->InLobby());
}

TEST_F(ReviveNeverReady, AVideoThatNeverLoadsHoldsTheCountdownUntilItIsGivenUp) {
    OfferRevive();
    master->Revive();
    // Stops 0.2 s short of the load timeout; the next 0.5 s crosses it. Revive() was called within
    // the first 3 s, so the gauge must still be exactly full.
    Step(Ostrel::ExternalFunctions::kLoadTimeoutSeconds - 0.2f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    Step(0.5f);
    EXPECT_FALSE(master->IsReviveVideoPending());
    EXPECT_EQ(ServicesKit::Get().dialogs.Alerts().size(), 1u) << "the player is told";
    CloseAlert();
    // The hold began at the very start, so the whole grace time and countdown are still to come
    // once the alert is closed.
    Step(UIRevivePanel::kCountdownSeconds + UIRevivePanel::kGraceSeconds + 0.5f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
}

TEST_F(ReviveOnline, TheCountdownStartsAfreshEachTimeThePanelIsShown) {
    OfferRevive();
    // At 5 s the gauge is near 0.6. Had the clock carried on from there, 2 s more on the second
    // showing would leave about 0.2 instead of the full gauge expected below.
    Step(5.0f);
    EXPECT_LT(Gauge(), 1.0f);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(2.0f);
    ui->ChangePanel(MASTER_UI_PANEL::REVIVE);
    while (!Shown(MASTER_UI_PANEL::REVIVE)) engine.Tick(kFrame);
    Step(2.0f);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    EXPECT_FALSE(Decline().interactable);
}

}  // namespace

}  // namespace sc::test
