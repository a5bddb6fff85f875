#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;

constexpr int kStage = 3;
constexpr int kCoins = 100;
constexpr int kReward = 150;

// What a claim writes: its coins and the next stage, together or not at all.
bool Claim() {
    return Prefs::Transaction([] {
        return Prefs::Secure().AddInt("Coin", kReward).has_value() &&
               Prefs::Secure().SetInt("Stage", kStage + 1);
    });
}

// A write hands its sync to the stores' own thread: the caller (the game's frame) goes on
// while the disk syncs, and a wait for the sync, or a close, comes back once it is done.
class PrefsBackgroundSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FaultVfs::Install();
        FaultVfs::Reset();
        Prefs::Open(dir_.Path());
        ASSERT_TRUE(Prefs::Secure().SetInt("Stage", kStage));
        ASSERT_TRUE(Prefs::Secure().SetInt("Coin", kCoins));
        ASSERT_TRUE(Prefs::WaitUntilSynced());
    }
    void TearDown() override {
        FaultVfs::Reset();
        Prefs::Close();
    }
    std::pair<int, int> StoredAfterReopen() {
        Prefs::Close();
        Prefs::Open(dir_.Path());
        return {Prefs::Secure().GetInt("Stage"), Prefs::Secure().GetInt("Coin")};
    }

    test::TempFolder dir_;
};

TEST_F(PrefsBackgroundSyncTest, AWriteReturnsWhileTheSlowDiskStillSyncsIt) {
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"a claim", Claim},
        {"a plain write", [] { return Prefs::Plain().SetInt("Sound", 0); }},
        {"an increment", [] { return Prefs::Secure().AddInt("Coin", 1).has_value(); }},
        {"a deletion", [] { return Prefs::Plain().DeleteKey("Sound"); }},
    };
    for (const auto& w : writes) {
        FaultVfs::HoldSyncs(true);
        EXPECT_TRUE(w.write()) << w.name;
        ASSERT_TRUE(FaultVfs::WaitForAHeldSync()) << w.name << ": no sync followed";
        EXPECT_TRUE(Prefs::SyncPending()) << w.name;
        EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::Saved) << w.name;
        FaultVfs::HoldSyncs(false);
        EXPECT_TRUE(Prefs::WaitUntilSynced()) << w.name;
        EXPECT_FALSE(Prefs::SyncPending()) << w.name;
        EXPECT_FALSE(FaultVfs::AHoldTimedOut()) << w.name << ": the write waited for the disk";
    }
    EXPECT_EQ(StoredAfterReopen(), std::make_pair(kStage + 1, kCoins + kReward + 1));
}

// The process is killed the moment the disk would sync the claim, after the claim returned:
// what it wrote was in the system's hands, and the next start finds it.
TEST_F(PrefsBackgroundSyncTest, AProcessKilledAsItsClaimSyncsKeepsTheClaim) {
    Prefs::Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::Open(dir_.Path());
        FaultVfs::KillAtSync();
        const bool claimed = Claim();
        // Killed by its own sync by now or soon; a claim that did not commit ends otherwise.
        ::sleep(claimed ? 30 : 0);
        ::_exit(claimed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    Prefs::Open(dir_.Path());
    EXPECT_EQ(StoredAfterReopen(), std::make_pair(kStage + 1, kCoins + kReward));
}

// A sync the disk refuses is a failed save: the player is told, and the values stay in
// play (and in the log, for the next sync that works).
TEST_F(PrefsBackgroundSyncTest, AFailedSyncIsReportedAsAFailedSave) {
    FaultVfs::HoldSyncs(true);
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 400));
    ASSERT_TRUE(FaultVfs::WaitForAHeldSync());
    FaultVfs::FailWrites(true);
    FaultVfs::HoldSyncs(false);
    EXPECT_FALSE(Prefs::WaitUntilSynced());
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::WriteFailed);
    EXPECT_FALSE(Prefs::SaveProblem().empty());
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 400);
    FaultVfs::FailWrites(false);
    EXPECT_TRUE(Prefs::WaitUntilSynced()) << "the next sync that works takes it";
    EXPECT_EQ(StoredAfterReopen().second, 400);
}

}  // namespace
}  // namespace sc
