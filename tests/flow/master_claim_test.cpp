#include <algorithm>
#include <string>

#include <gtest/gtest.h>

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

TEST_F(ClaimWithVideo, ASingleClaimDuringTheVideoWaitsAndTheVideoPaysOnce) {
    const int coins = Game().CurrentCoin();
    ShowClear(300);
    ui->GetCoin(true);
    Step(0.2f);
    ui->GetCoin(false);
    EXPECT_EQ(Game().CurrentCoin(), coins);
    Step(8.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 900);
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

// The label only shows the reward: a text changed after the clear (or one that reads as
// another number) pays nothing of its own.
TEST_F(ClaimSkipped, TheClaimPaysTheRunsRewardWhateverTheLabelSaysNow) {
    const int coins = Game().CurrentCoin();
    ShowClear(260);
    ui->m_text_coinReward->text = "9999";
    ui->GetCoin(false);
    Step(1.1f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 260);
}

TEST_F(ClaimWithVideo, TheVideoTriplesTheRunsRewardNotTheLabel) {
    const int coins = Game().CurrentCoin();
    ShowClear(260);
    ui->m_text_coinReward->text = "26O";
    ui->GetCoin(true);
    Step(8.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 780);
}

}  // namespace

}  // namespace sc::test
