#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "tests/support/fault_vfs.h"

namespace sc::test {
namespace {

// The game on a disk that takes its time to sync: the frames go on while it syncs what the
// player earned, and quitting waits until it is on the disk.
class SlowDiskTest : public GameFixture {
  protected:
    void SetUp() override {
        FaultVfs::Install();
        FaultVfs::Reset();
        stage = 4;
        GameFixture::SetUp();
    }
    void TearDown() override {
        FaultVfs::Reset();
        GameFixture::TearDown();
    }
};

TEST_F(SlowDiskTest, AQuitAThirdOfASecondAfterTheClaimKeepsIt) {
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    ASSERT_TRUE(Prefs::WaitUntilSynced());
    const int coins = Prefs::Secure().GetInt(GameMgr::kCoinKey);
    const int reward = ui->ClearReward();
    ASSERT_GT(reward, 0);

    FaultVfs::HoldSyncs(true);
    Tap(MASTER_UI_PANEL::CLEAR, "ClaimButton");
    ASSERT_TRUE(FaultVfs::WaitForAHeldSync()) << "the claim was not written";
    Step(0.3f);
    EXPECT_TRUE(Prefs::SyncPending()) << "the disk is still syncing the claim";
    EXPECT_FALSE(FaultVfs::AHoldTimedOut()) << "a frame waited for the disk";

    // The quit closes the stores; the disk finishes its sync a moment later.
    std::atomic<bool> synced = false;
    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        synced = true;
        FaultVfs::HoldSyncs(false);
    });
    Prefs::Close();
    EXPECT_TRUE(synced) << "the quit did not wait for the disk";
    disk.join();

    Prefs::Open(dataDir);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), coins + reward);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), stage + 1);
}

}  // namespace
}  // namespace sc::test
