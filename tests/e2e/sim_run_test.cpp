/*
 * Plays stages to their end without a window and checks what the run reports: how it ended, the
 * blocks, hits and kills, the reward and the stage that comes next. Tests fill an options struct
 * through the fixture, adjust the limits or the seed, pass it to HeadlessRunner::Run and read the
 * result it returns. Runs that must not see each other's data get separate directories under one
 * temporary root, which is removed before and after each test. The last test needs no run and
 * checks only how input strings are parsed.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "headless/headless_runner.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Whole stages played headless through the real master and level scenes.
class SimRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        // The process id and the test name keep test processes running side by side out of each
        // other's data.
        root = fs::temp_directory_path() /
               ("sc_sim_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Builds the options that the tests share: a data directory of its own under root, a fixed
    // seed and a parsed input mode. A bad input string is reported with EXPECT_TRUE because ASSERT
    // macros cannot be used in a function that returns a value.
    HeadlessRunner::Options Options(const std::string& dataName, int stage, const char* input) {
        HeadlessRunner::Options options;
        options.dataDir = (root / dataName).string();
        options.stage = stage;
        options.seed = 7;
        std::string error;
        EXPECT_TRUE(HeadlessRunner::ParseInput(input, options, error)) << error;
        return options;
    }

    fs::path root;
};

TEST_F(SimRunTest, ANeverPressingKnightBlocksEveryShotUntilTimeRunsOut) {
    HeadlessRunner::Options options = Options("idle", 1, "release");
    options.maxSeconds = 30.0f;
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    EXPECT_EQ(result.result, "timeout");
    // At least one block proves that shots did arrive; without it, zero body hits would also pass
    // in a run where nobody fired.
    EXPECT_GT(result.blocks, 0);
    EXPECT_EQ(result.bodyHits, 0);
    EXPECT_EQ(result.kills, 0);
    EXPECT_EQ(result.nextStage, 1);
}

// A game whose time stands still would never reach --max-seconds; frames end it too. Holding
// through stage two's "release to block" lesson froze the game for good.
TEST_F(SimRunTest, PlayEndsAfterItsFramesEvenWhenGameTimeStandsStill) {
    HeadlessRunner::Options options = Options("frozen", 2, "hold");
    options.maxSeconds = 20.0f;
    const std::int64_t limit = HeadlessRunner::MaxPlayFrames(options);
    // With no maxFrames set, the limit is four times maxSeconds at 60 frames a second: 4 * 20 * 60
    // = 4800.
    EXPECT_EQ(limit, 4 * 20 * 60);
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    EXPECT_NE(result.result, "clear");
    // The count covers more than play, so 20 seconds' worth of frames is allowed on top: 4800 +
    // 1200 = 6000.
    EXPECT_LT(result.frames, limit + 60 * 20) << "boot, settle and return add a few seconds";
    // An explicit maxFrames replaces the derived 4800. Only the limit is asked for here; nothing
    // is played again.
    options.maxFrames = 300;
    EXPECT_EQ(HeadlessRunner::MaxPlayFrames(options), 300);
}

// Past the hold lesson, a knight who never lets go is hit by the first shot.
TEST_F(SimRunTest, HoldingWithoutEverBlockingLosesToTheFirstShot) {
    HeadlessRunner::Options options = Options("hold", 4, "hold");
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    EXPECT_EQ(result.result, "gameover");
    EXPECT_EQ(result.bodyHits, 1);
    EXPECT_FALSE(result.revived) << "no revive is offered before the first kill";
    EXPECT_EQ(result.nextStage, 4);
}

// Stage one's card says "hold to move": holding from the moment it is confirmed takes the top
// before the archer's first arrow, whatever the seed.
TEST_F(SimRunTest, HoldingAsTheFirstCardSaysClearsStageOne) {
    for (const std::uint64_t seed : {1, 2, 3, 5, 6, 7}) {
        // Each seed plays in its own directory, such as hold1 or hold2, so a clear stored by one
        // run cannot change the start of the next.
        HeadlessRunner::Options options = Options("hold" + std::to_string(seed), 1, "hold");
        options.seed = seed;
        const HeadlessRunner::Result result = HeadlessRunner::Run(options);
        EXPECT_EQ(result.result, "clear") << "seed " << seed;
        EXPECT_EQ(result.bodyHits, 0) << "seed " << seed;
        EXPECT_EQ(result.nextStage, 2) << "seed " << seed;
    }
}

TEST_F(SimRunTest, ABotThatBlocksClosingShotsClearsTheFirstStageAndIsPaid) {
    HeadlessRunner::Options options = Options("bot", 1, "bot");
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_EQ(result.result, "clear");
    // One kill is expected for each section of the stage.
    EXPECT_EQ(result.kills, result.sections);
    EXPECT_GT(result.reward, 0);
    EXPECT_EQ(result.reward % 5, 0);
    // The data directory starts out empty, so the coins held at the end are exactly this stage's
    // reward.
    EXPECT_EQ(result.coins, result.reward);
    EXPECT_EQ(result.nextStage, 2);
    // Asserted, not just expected, because front() on an empty vector is undefined.
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.front(), "Stage_start_tuto_0001");
}

TEST_F(SimRunTest, FromTheSplashThroughTheFirstClearToTheLobbyOfStageTwo) {
    // Stage 0 names no stage: the run goes in from the splash, and result.stage tells which one
    // the game chose.
    HeadlessRunner::Options options = Options("boot", 0, "bot");
    options.fromSplash = true;
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_EQ(result.result, "clear");
    EXPECT_EQ(result.stage, 1) << "a fresh install starts at stage one";
    EXPECT_EQ(result.nextStage, 2);
    EXPECT_EQ(result.coins, result.reward);
}

TEST_F(SimRunTest, TheSameSeedAndInputGiveTheSameRunByteForByte) {
    // Two directories, so the second run does not begin with what the first one saved. The whole
    // JSON text is compared, so a value that varied between runs, such as a path or a wall-clock
    // time, would break this test.
    HeadlessRunner::Options first = Options("a", 3, "tap:3");
    HeadlessRunner::Options second = Options("b", 3, "tap:3");
    first.maxSeconds = second.maxSeconds = 40.0f;
    EXPECT_EQ(HeadlessRunner::ToJson(HeadlessRunner::Run(first)),
              HeadlessRunner::ToJson(HeadlessRunner::Run(second)));
}

TEST(SimInputTest, InputModesAreParsedAndBadRatesRefused) {
    HeadlessRunner::Options options;
    std::string error;
    EXPECT_TRUE(HeadlessRunner::ParseInput("tap:2.5", options, error));
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::Tap);
    EXPECT_FLOAT_EQ(options.tapHz, 2.5f);
    // The inner block below closes the stream, so the script is fully written before ParseInput is
    // given its path.
    const fs::path script =
        fs::temp_directory_path() / ("sc_sim_script_" + std::to_string(::getpid()) + ".txt");
    { std::ofstream(script) << "0.5 keydown space\n"; }
    EXPECT_TRUE(HeadlessRunner::ParseInput(script.string(), options, error)) << error;
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::Script);
    fs::remove(script);
    EXPECT_TRUE(HeadlessRunner::ParseInput("bot", options, error));
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::Bot);
    // A rate must be present, numeric, above zero and not too high: 2.5 passes above, 500 does
    // not.
    for (const char* bad : {"tap:", "tap:0", "tap:-1", "tap:x", "tap:500", ""})
        EXPECT_FALSE(HeadlessRunner::ParseInput(bad, options, error)) << bad;
}

}  // namespace
}  // namespace sc
