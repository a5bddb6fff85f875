#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/localization.h"
#include "game_fixture.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_revive_panel.h"
#include "ui/ui_roulette.h"
#include "ui/ui_video_wait.h"

namespace sc::test {
namespace {

// The video-gated buttons of the master scene besides the clear panel's, tapped as a player
// would, while the video stand-in answers each way.
class VideoWaitFixture : public GameFixture {
  protected:
    UIVideoWait& Wait() { return *engine.FindObjectOfType<UIVideoWait>(); }
    NativeDialogPanel& Dialogs() { return *engine.FindObjectOfType<NativeDialogPanel>(); }
    // The analytics worker must finish first, otherwise an event still in its queue would be
    // missing from the count.
    int Count(const std::string& event) {
        ServicesKit::Get().analytics.WaitForWorker();
        const auto events = ServicesKit::Get().analytics.RecordedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // A bridge that does not exist counts as no video awaited.
    bool VideoAwaited() {
        const Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
        return bridge && bridge->IsStartAdvertise;
    }
    // Checks that the alert is up and carries the text of this key in the current language, then
    // closes it through its own button.
    void DismissAlert(const char* key) {
        ASSERT_TRUE(Dialogs().IsAlertShown()) << "the player is not told";
        EXPECT_EQ(Dialogs().m_alertMessage->text, Localization::Translate(key));
        Tap(Dialogs().m_alertButton.button->GetGameObject());
    }
};

struct ReviveCase {
    const char* name;
    AdsMode mode;
    bool revived;
    const char* alert;
};

// Test names may not contain spaces, so only letters are kept: "never ready" becomes "neverready".
// The cast matters because isalpha is undefined for negative char values.
std::string CaseName(const char* text) {
    std::string name;
    for (const char* p = text; *p; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

class ReviveVideoTest : public VideoWaitFixture, public ::testing::WithParamInterface<ReviveCase> {
  protected:
    AdsMode Mode() const override { return GetParam().mode; }
    float Gauge() {
        return PanelObject(MASTER_UI_PANEL::REVIVE)
            .GetComponent<UIRevivePanel>()
            ->m_reviveTimerGauge->fillAmount;
    }
};

// The decline is tapped while the video is awaited: the offer holds (the countdown too) and
// the video decides; a video that pays nothing says so and leaves the offer to decline.
TEST_P(ReviveVideoTest, TheOfferWaitsForTheVideoAndRevivesAtMostOnce) {
    const ReviveCase& c = GetParam();
    EnterPlayPanel();
    // With this run record the game over leads to the revive offer first, not straight to the game
    // over panel.
    Knight().SetRunRecordForTest(true, false);
    master->GameOver();
    // The hit's slow motion first; the decline works 3.5 s after that.
    Step(UIRevivePanel::kGraceSeconds + 0.6f + 1.2f);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    Tap(MASTER_UI_PANEL::REVIVE, "WatchVideoButton");
    // Offline the request is refused at once, so there is no pending video and no wait card; the
    // other three modes go through a real wait.
    const bool bAwaited = c.mode != AdsMode::Offline;
    EXPECT_EQ(master->IsReviveVideoPending(), bAwaited) << c.name;
    EXPECT_EQ(Wait().IsShown(), bAwaited) << c.name;
    // Taken before the extra taps, so it is the value at which the countdown must stand still.
    const float gauge = Gauge();
    // One tap tries to leave the offer and the other to ask for a second video. Neither may have
    // an effect; offline they land while the alert is up.
    Tap(MASTER_UI_PANEL::REVIVE, "NoThanksButton");
    Tap(MASTER_UI_PANEL::REVIVE, "WatchVideoButton");
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE)
        << c.name << ": declined during the wait";
    if (bAwaited) {
        Step(1.0f);
        EXPECT_FLOAT_EQ(Gauge(), gauge) << c.name << ": the countdown ran during the wait";
    }
    // The bridge's load timeout is the longest wait expected, as in the never ready case, and the
    // extra second leaves room for it to be handled. Offline the condition holds from the start.
    ASSERT_TRUE(StepUntil([&] { return !VideoAwaited(); },
                          Ostrel::ExternalFunctions::kLoadTimeoutSeconds + 1.0f));
    EXPECT_FALSE(master->IsReviveVideoPending());
    Step(0.6f);
    EXPECT_FALSE(Wait().IsShown());
    EXPECT_EQ(Knight().IsRevived(), c.revived) << c.name;
    // The event is tied to a paid video: the second tap must not raise the count to 2, and a
    // skipped or missing video leaves it at 0.
    EXPECT_EQ(Count("WatchVideo_Revive"), c.revived ? 1 : 0) << c.name;
    if (c.revived) {
        EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE_AWAIT) << c.name;
        return;
    }
    DismissAlert(c.alert);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE) << c.name << ": the offer stays";
    // The same button that was ignored during the wait must work again now that the alert is
    // closed.
    Tap(MASTER_UI_PANEL::REVIVE, "NoThanksButton");
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReviveVideoTest,
    ::testing::Values(ReviveCase{"complete", AdsMode::Complete, true, nullptr},
                      ReviveCase{"skip", AdsMode::Skip, false, "UIVideoSkipped"},
                      ReviveCase{"never ready", AdsMode::NeverReady, false, "UINoVideo"},
                      ReviveCase{"offline", AdsMode::Offline, false, "UINoVideo"}),
    [](const auto& info) { return CaseName(info.param.name); });

class ReviveOfflineTest : public VideoWaitFixture {
  protected:
    AdsMode Mode() const override { return AdsMode::Offline; }
};

// Offline, the video is refused with a modal alert: the offer waits while the player reads it,
// however long, and runs on from where it stood once the alert is closed.
TEST_F(ReviveOfflineTest, TheCountdownWaitsUnderTheNoVideoAlert) {
    StartPlay();
    Knight().SetRunRecordForTest(true, false);
    master->GameOver();
    Step(UIRevivePanel::kGraceSeconds + 1.0f);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    Tap(MASTER_UI_PANEL::REVIVE, "WatchVideoButton");
    ASSERT_TRUE(Dialogs().IsAlertShown());
    const float gauge = PanelObject(MASTER_UI_PANEL::REVIVE)
                            .GetComponent<UIRevivePanel>()
                            ->m_reviveTimerGauge->fillAmount;
    // Twice the whole countdown, so an offer that kept running under the alert would certainly
    // have ended.
    Step(2.0f * UIRevivePanel::kCountdownSeconds);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE) << "the offer ran out under the alert";
    EXPECT_NEAR(PanelObject(MASTER_UI_PANEL::REVIVE)
                    .GetComponent<UIRevivePanel>()
                    ->m_reviveTimerGauge->fillAmount,
                gauge, 0.02f);
    DismissAlert("UINoVideo");
    // One second shows that closing the alert does not end the offer. It must then run out within
    // one full countdown, which shows that it has resumed.
    Step(1.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE) << "the rest of the countdown";
    ASSERT_TRUE(StepUntil([&] { return ui->CurrentPanel() == MASTER_UI_PANEL::GAMEOVER; },
                          UIRevivePanel::kCountdownSeconds));
}

// A night stage past the scripted one: every spin of its roulette needs a video.
class RouletteVideoTest : public VideoWaitFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 20;
        GameFixture::BeforeMasterLoads();
    }
    UIRoulette& Roulette() {
        return *PanelObject(MASTER_UI_PANEL::ROULETTE).GetComponent<UIRoulette>();
    }
};

// Two more taps come half a second into the wait. If each tap queued a request or a spin, the try
// count and the event count would end above 1.
TEST_F(RouletteVideoTest, TapsDuringTheSpinVideoSpinOnce) {
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::ROULETTE);
    Tap(MASTER_UI_PANEL::ROULETTE, "SpinButton");
    EXPECT_TRUE(Wait().IsShown());
    Step(0.5f);
    Tap(MASTER_UI_PANEL::ROULETTE, "SpinButton");
    Tap(MASTER_UI_PANEL::ROULETTE, "SpinButton");
    EXPECT_FALSE(Roulette().IsSpinning()) << "no spin before the video";
    // The first wait covers the video, the second the spin itself; the counts are read once the
    // wheel has stopped.
    ASSERT_TRUE(StepUntil([&] { return Roulette().IsSpinning(); }, 8.0f));
    ASSERT_TRUE(StepUntil([&] { return !Roulette().IsSpinning(); }, 15.0f));
    EXPECT_EQ(Roulette().TryCount(), 1);
    EXPECT_EQ(Count("WatchVideo_RouletteSpin"), 1);
}

class VideoWaitLanguageTest : public VideoWaitFixture {
  protected:
    // A video that is never ready keeps the wait card on its loading text long enough to be read.
    AdsMode Mode() const override { return AdsMode::NeverReady; }
};

// The card was built in the language of the start; it must speak the one chosen since.
TEST_F(VideoWaitLanguageTest, TheWaitSpeaksTheLanguageChosenSinceTheStart) {
    ASSERT_TRUE(Localization::SetCurrentLanguage("Japanese"));
    // The bridge is called directly, so no panel is involved, and the empty callback drops the
    // answer.
    ASSERT_TRUE(Ostrel::ExternalFunctions::Instance()->ShowVideo([](RewardAdResult) {}));
    Step(0.2f);
    ASSERT_TRUE(Wait().IsShown());
    EXPECT_EQ(Wait().m_label->text, Localization::Translate(UIVideoWait::kLoadingKey));
    // The comparison above would also pass if both sides were still in English, so the English
    // text is ruled out separately.
    EXPECT_NE(Wait().m_label->text, "Loading the video...");
}

}  // namespace
}  // namespace sc::test
