#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/game_mgr.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_database.h"
#include "headless/headless_runner.h"
#include "tests/support/fault_vfs.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;

constexpr int kStage = 3;
constexpr int kCoins = 100;

// A whole stage played headless, stopped dead before each write or sync of the preference
// database in turn: whatever point it dies at, the store holds either the stage before the
// clear with its coins, or the next stage with the reward paid once. Never the coins without
// the stage (a reward earned twice) nor the stage without the coins.
class ClearCrashPointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        FaultVfs::Install();
        FaultVfs::Reset();
        // The syncs after each commit run on the committing thread: the same points, in the
        // same order, in every run.
        PrefsDatabase::SetSyncOnCommittingThread(true);
        root = fs::temp_directory_path() / ("sc_crash_points_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(Pristine());
        Prefs::Open(Pristine());
        Prefs::Secure().SetInt(GameMgr::kStageKey, kStage);
        Prefs::Secure().SetInt(GameMgr::kCoinKey, kCoins);
        Prefs::Close();
    }
    void TearDown() override {
        FaultVfs::Reset();
        PrefsDatabase::SetSyncOnCommittingThread(false);
        fs::remove_all(root);
    }
    fs::path Pristine() const { return root / "pristine"; }
    fs::path Fresh(const std::string& name) const {
        const fs::path dir = root / name;
        fs::remove_all(dir);
        fs::copy(Pristine(), dir, fs::copy_options::recursive);
        return dir;
    }
    HeadlessRunner::Options Run(const fs::path& dir) const {
        HeadlessRunner::Options options;
        options.dataDir = dir.string();
        options.seed = 11;
        options.inputMode = HeadlessRunner::InputMode::Bot;
        return options;
    }
    static std::pair<int, int> Stored(const fs::path& dir) {
        Prefs::Open(dir);
        const std::pair<int, int> stored{Prefs::Secure().GetInt(GameMgr::kStageKey, 1),
                                         Prefs::Secure().GetInt(GameMgr::kCoinKey, 0)};
        Prefs::Close();
        return stored;
    }

    fs::path root;
};

TEST_F(ClearCrashPointsTest, NoCrashPointPaysAClearTwiceOrLosesIt) {
    const fs::path reference = Fresh("reference");
    FaultVfs::Reset();
    const HeadlessRunner::Result played = HeadlessRunner::Run(Run(reference));
    // Read before Stored reopens the database, so that the count ends with the played run.
    const int points = FaultVfs::PointsSeen();
    ASSERT_EQ(played.result, "clear");
    ASSERT_GT(played.reward, 0);
    ASSERT_GT(points, 0);
    const std::pair<int, int> before{kStage, kCoins};
    // With a positive reward the two pairs differ in both numbers, so a half-finished clear such
    // as (3, 100 + reward) or (4, 100) matches neither.
    const std::pair<int, int> after{kStage + 1, kCoins + played.reward};
    ASSERT_EQ(Stored(reference), after);

    int crashes = 0;
    for (int point = 1; point <= points; ++point) {
        const fs::path dir = Fresh("crash");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The crash is armed in the child's own memory, so the parent is unaffected. A child that
        // survives its run leaves through _exit, which skips exit handlers and keeps it from
        // continuing the parent's loop.
        if (child == 0) {
            FaultVfs::CrashAtPoint(point);
            HeadlessRunner::Run(Run(dir));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Death by a signal is not the planned crash, so it stops the test instead of being
        // counted.
        ASSERT_TRUE(WIFEXITED(status)) << "point " << point;
        if (WEXITSTATUS(status) == FaultVfs::kCrashExitCode) ++crashes;
        const std::pair<int, int> stored = Stored(dir);
        EXPECT_TRUE(stored == before || stored == after)
            << "crash at point " << point << " of " << points << " left stage " << stored.first
            << " with " << stored.second << " coins";
    }
    // A child that finished normally exits with 0 and is missing from the count, which would mean
    // its point was never tested.
    EXPECT_EQ(crashes, points) << "every point was reached";
}

}  // namespace
}  // namespace sc
