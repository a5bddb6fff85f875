#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/localization.h"
#include "game_fixture.h"
#include "tests/support/other_copy.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_roulette.h"
#include "ui/ui_save_banner.h"
#include "ui/ui_video_wait.h"

namespace sc::test {
namespace {

int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// A day stage: its clear panel offers the plain claim group.
class ClearRewardTest : public GameFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 4;
        GameFixture::BeforeMasterLoads();
    }
    std::vector<std::string> Events() { return ServicesKit::Get().analytics.RecordedEvents(); }
};

// The x3 claim through every answer of the video stand-in, tapped as a player would: while
// the video is awaited the panel takes no claim and shows the wait; a video that pays
// nothing says so and leaves the single claim; the reward is paid once.
struct ClaimCase {
    const char* name;
    AdsMode mode;
    bool video;              // the x3 button first
    bool tapsDuringTheWait;  // then both claims again while the video is awaited
    int factor;              // what is paid in the end, in rewards
    const char* alert;       // what the player is told, if anything
};

class ClaimTest : public ClearRewardTest, public ::testing::WithParamInterface<ClaimCase> {
  protected:
    AdsMode Mode() const override { return GetParam().mode; }
    UIVideoWait& Wait() { return *engine.FindObjectOfType<UIVideoWait>(); }
    NativeDialogPanel& Dialogs() { return *engine.FindObjectOfType<NativeDialogPanel>(); }
    bool ClaimUsable() {
        return ui->m_stageClear_claim->GetGameObject().ActiveInHierarchy() &&
               ButtonOf(MASTER_UI_PANEL::CLEAR, "ClaimButton").IsInteractable();
    }
};

TEST_P(ClaimTest, TheClaimWaitsForTheVideoAndPaysOnce) {
    const ClaimCase& c = GetParam();
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    const int coins = Game().CurrentCoin();
    const int reward = ui->ClearReward();
    if (c.video) {
        Tap(MASTER_UI_PANEL::CLEAR, "ClaimX3Button");
        const bool bAwaited = c.mode != AdsMode::Offline;
        EXPECT_EQ(ui->IsRewardVideoPending(), bAwaited) << c.name;
        EXPECT_EQ(Wait().IsShown(), bAwaited) << c.name << ": the wait is shown";
        EXPECT_EQ(ClaimUsable(), !bAwaited) << c.name;
        if (c.tapsDuringTheWait) {
            Step(0.3f);
            Tap(MASTER_UI_PANEL::CLEAR, "ClaimButton");
            Tap(MASTER_UI_PANEL::CLEAR, "ClaimX3Button");
            EXPECT_EQ(Game().CurrentCoin(), coins) << c.name << ": paid during the wait";
        }
        Step(Ostrel::ExternalFunctions::kLoadTimeoutSeconds + 1.0f);  // every answer is in
        EXPECT_FALSE(ui->IsRewardVideoPending()) << c.name;
        EXPECT_FALSE(Wait().IsShown()) << c.name;
    }
    if (c.alert) {
        ASSERT_TRUE(Dialogs().IsAlertShown()) << c.name << ": the player is not told";
        EXPECT_EQ(Dialogs().m_alertMessage->text, Localization::Translate(c.alert)) << c.name;
        Tap(Dialogs().m_alertButton.button->GetGameObject());
    } else {
        EXPECT_FALSE(Dialogs().IsShowing()) << c.name;
    }
    if (c.factor == 1) {
        EXPECT_EQ(Game().CurrentCoin(), coins) << c.name;
        EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR) << c.name;
        EXPECT_TRUE(ClaimUsable()) << c.name << ": the single claim must still work";
        Tap(MASTER_UI_PANEL::CLEAR, "ClaimButton");
    }
    Step(1.5f);
    EXPECT_EQ(Game().CurrentCoin(), coins + c.factor * reward) << c.name;
    EXPECT_EQ(Count(Events(), "WatchVideo_RewardX3"), c.factor == 3 ? 1 : 0) << c.name;
    Step(8.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + c.factor * reward) << c.name << ": paid again";
}

// The game was started while another copy still had the data folder; that copy closes while
// this one is in the lobby, and the clear played afterwards is saved.
class LockReleasedMidPlayTest : public ClearRewardTest {
  protected:
    void BeforeMasterLoads() override {
        ClearRewardTest::BeforeMasterLoads();
        Prefs::Secure().SetInt(GameMgr::kCoinKey, 500);
        Prefs::Close();
        other = std::make_unique<OtherCopy>(dataDir);
        Prefs::Open(dataDir);
    }
    bool BannerShown() {
        GameObject* banner = GameObject::Find("SaveBanner");
        return banner && banner->GetComponent<UISaveBanner>()->IsShown();
    }
    std::unique_ptr<OtherCopy> other;
};

TEST_F(LockReleasedMidPlayTest, TheClearAfterTheOtherCopyClosesIsSavedAndTheBannerGoes) {
    ASSERT_TRUE(other->Holding());
    Step(0.2f);
    EXPECT_TRUE(BannerShown()) << "the game is open twice";
    other->Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the lock is tried each second
    Step(0.2f);
    EXPECT_FALSE(BannerShown()) << "this copy saves now";
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    const int reward = ui->ClearReward();
    ASSERT_GT(reward, 0);
    Tap(MASTER_UI_PANEL::CLEAR, "ClaimButton");
    Step(1.5f);
    EXPECT_EQ(Game().CurrentCoin(), 500 + reward);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 500 + reward) << "in the file";
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), stage + 1);
    Prefs::Close();
    Prefs::Open(dataDir);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 500 + reward);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(ClaimCase{"single", AdsMode::Complete, false, false, 1, nullptr},
                      ClaimCase{"video", AdsMode::Complete, true, false, 3, nullptr},
                      ClaimCase{"taps during the video", AdsMode::Complete, true, true, 3, nullptr},
                      ClaimCase{"skipped", AdsMode::Skip, true, true, 1, "UIVideoSkipped"},
                      ClaimCase{"never ready", AdsMode::NeverReady, true, true, 1, "UINoVideo"},
                      ClaimCase{"offline", AdsMode::Offline, true, true, 1, "UINoVideo"}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalpha(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

class NightRouletteTest : public ClearRewardTest {
  protected:
    void BeforeMasterLoads() override {
        stage = UIRoulette::kScriptedStage;
        GameFixture::BeforeMasterLoads();
    }
    UIRoulette& Roulette() {
        return *PanelObject(MASTER_UI_PANEL::ROULETTE).GetComponent<UIRoulette>();
    }
};

// Stage 12's roulette lands on a skin: that ends it, and pressing spin again pays nothing.
TEST_F(NightRouletteTest, ASkinWinEndsTheRouletteAndFurtherSpinsAreRefused) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(0.5f);
    master->Clear();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::ROULETTE);
    const int skins = Prefs::Secure().GetInt("UnlockedSkin", 2);
    Roulette().RouletteGo();
    ASSERT_TRUE(StepUntil([&] { return !Roulette().IsSpinning(); }, 15.0f));
    EXPECT_GT(Prefs::Secure().GetInt("UnlockedSkin", 2), skins) << "the scripted spin wins a skin";
    EXPECT_TRUE(Roulette().IsOver());
    const int coins = Game().CurrentCoin();
    const int tries = Roulette().TryCount();
    Roulette().RouletteGo();
    Step(8.0f);
    EXPECT_EQ(Roulette().TryCount(), tries);
    EXPECT_EQ(Game().CurrentCoin(), coins);
}

}  // namespace
}  // namespace sc::test
