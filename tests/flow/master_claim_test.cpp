/*
 * Checks what claiming a cleared stage's reward pays when the rewarded video is watched to the end
 * and when it is skipped. The fixture fixes the video's outcome through its template argument, so
 * each alias is a separate test suite. A test notes the coins, puts up the clear panel, calls
 * GetCoin with true for the video or false for the plain claim, then steps the clock and compares
 * the balance.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "tests/support/master_fixture.h"

namespace sc::test {

namespace {

template <AdsMode M>
class MasterClaimTest : public MasterFixture {
  protected:
    AdsMode Mode() const override { return M; }
    void ShowClear(int reward) {
        // The category goes in before SetClearUI, which picks the claim group by it; NORMAL is the
        // kind that shows m_stageClear_claim.
        Level().SetStageCategoryForTest(STAGE_CATEGORY::NORMAL);
        ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
        ui->SetClearUI(reward);
        Step(1.0f);
    }
};

using ClaimWithVideo = MasterClaimTest<AdsMode::Complete>;
using ClaimSkipped = MasterClaimTest<AdsMode::Skip>;

TEST_F(ClaimWithVideo, AWatchedVideoPaysThreeTimesTheReward) {
    const int coins = Game().CurrentCoin();
    ShowClear(300);
    ui->GetCoin(true);
    Step(8.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 900);
    EXPECT_FALSE(ui->m_stageClear_claim->GetGameObject().ActiveSelf());
    // Events pass through a worker, so reading the list without this wait could miss the newest
    // one.
    ServicesKit::Get().analytics.WaitForWorker();
    const auto events = ServicesKit::Get().analytics.RecordedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "WatchVideo_RewardX3"), events.end());
}

TEST_F(ClaimWithVideo, ASingleClaimDuringTheVideoIsTheOnlyPayment) {
    const int coins = Game().CurrentCoin();
    ShowClear(300);
    ui->GetCoin(true);
    // After 0.2 s the video is still running, so the plain claim cuts in: 300 is paid, not 900 or
    // 1200.
    Step(0.2f);
    ui->GetCoin(false);
    LogCapture log;
    Step(8.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 300);
}

TEST_F(ClaimSkipped, ASkippedVideoPaysNothingAndLeavesTheClaim) {
    const int coins = Game().CurrentCoin();
    ShowClear(300);
    ui->GetCoin(true);
    Step(4.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins);
    EXPECT_TRUE(ui->m_stageClear_claim->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR);
    ui->GetCoin(false);
    Step(1.1f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 300);
}

TEST_F(ClaimSkipped, ASpoiledRewardTextPaysTheRewardShownLast) {
    const int coins = Game().CurrentCoin();
    ShowClear(260);
    // The last character is the letter O, so the text is no number; the 260 given to SetClearUI
    // must be paid instead.
    ui->m_text_coinReward->text = "26O";
    LogCapture log;
    ui->GetCoin(false);
    Step(1.1f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 260);
    EXPECT_TRUE(log.Contains("26O"));
}

}  // namespace

}  // namespace sc::test
