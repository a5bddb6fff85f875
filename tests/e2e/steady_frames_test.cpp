#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/allocation_counter.h"
#include "engine/platform/data_paths.h"
#include "engine/pool/object_pool.h"
#include "headless/headless_runner.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// A stage in steady play allocates nothing in its logic and physics: only events (a shot
// fired, a block, a sound) may, so nearly every frame of a long run allocates nothing, and a
// stage's last half costs what its first did in allocations.
class SteadyFramesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        root = fs::temp_directory_path() /
               ("sc_steady_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    HeadlessRunner::Options Stage(int stage, std::uint64_t seed, float seconds) const {
        HeadlessRunner::Options options;
        options.dataDir = root.string();
        options.stage = stage;
        options.seed = seed;
        options.maxSeconds = seconds;
        return options;
    }

    HeadlessRunner::Result Play(int stage, std::uint64_t seed, const char* input, float seconds) {
        HeadlessRunner::Options options = Stage(stage, seed, seconds);
        std::string error;
        EXPECT_TRUE(HeadlessRunner::ParseInput(input, options, error)) << error;
        return HeadlessRunner::Run(options);
    }

    // Plays with the shield up the whole time, noting every frame how many shots are out of
    // the pool (flying, stuck or falling).
    HeadlessRunner::Result PlayCountingShots(int stage, std::uint64_t seed, float seconds,
                                             std::vector<std::size_t>& shotsOut) {
        HeadlessRunner::Options options = Stage(stage, seed, seconds);
        options.bot = [&shotsOut](double) {
            shotsOut.push_back(ObjectPool::SpawnedCount("Projectile_Arrow") +
                               ObjectPool::SpawnedCount("Projectile_Barrel") +
                               ObjectPool::SpawnedCount("Projectile_Cannonball"));
            return false;
        };
        return HeadlessRunner::Run(options);
    }

    static std::size_t FramesThatAllocate(const std::vector<std::uint32_t>& counts,
                                          std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(
            std::count_if(counts.begin() + static_cast<std::ptrdiff_t>(from),
                          counts.begin() + static_cast<std::ptrdiff_t>(to),
                          [](std::uint32_t n) { return n > 0; }));
    }

    fs::path root;
};

TEST_F(SteadyFramesTest, TheBusiestStageUnderFireAllocatesInFewFramesAndNoMoreLaterOn) {
    if (!AllocationCounter::Active()) GTEST_SKIP() << "this build keeps its own operator new";
    // The shield stays up: shots keep coming the whole run and nothing ends it early.
    const HeadlessRunner::Result result = Play(20, 54, "release", 60.0f);
    ASSERT_EQ(result.result, "timeout");
    const std::vector<std::uint32_t>& counts = result.playTickAllocations;
    ASSERT_GT(counts.size(), 3000u);
    const std::size_t half = counts.size() / 2;
    const std::size_t first = FramesThatAllocate(counts, 0, half);
    const std::size_t second = FramesThatAllocate(counts, half, counts.size());
    // A shot, a block and its effects allocate over a few frames; the frames between do not.
    EXPECT_LT(first + second, counts.size() / 10) << "at most one frame in ten allocates";
    EXPECT_LE(second, first + half / 50) << "the second half allocates no more often";
}

TEST_F(SteadyFramesTest, AClimbingBotAllocatesInAMinorityOfFrames) {
    if (!AllocationCounter::Active()) GTEST_SKIP() << "this build keeps its own operator new";
    // Stage 40 as the difficulty curve draws it under seed 5: a night tower the bot climbs through
    // at its usual pace.
    const HeadlessRunner::Result result = Play(40, 5, "bot", 60.0f);
    const std::vector<std::uint32_t>& counts = result.playTickAllocations;
    ASSERT_GT(counts.size(), 600u);
    EXPECT_LT(FramesThatAllocate(counts, 0, counts.size()), counts.size() / 4);
}

// Shots that miss fly on past the knight and arrows pile up in the raised shield; neither may
// stay out of the pool for the rest of a long stage, or every later frame pays for them.
struct LongStage {
    int stage;
    std::uint64_t seed;
    const char* what;
};

class LongStageTest : public SteadyFramesTest, public ::testing::WithParamInterface<LongStage> {};

TEST_P(LongStageTest, ShotsOutOfThePoolStayBoundedOverTenMinutes) {
    std::vector<std::size_t> shotsOut;
    const HeadlessRunner::Result result =
        PlayCountingShots(GetParam().stage, GetParam().seed, 600.0f, shotsOut);
    ASSERT_EQ(result.result, "timeout") << GetParam().what;
    ASSERT_GT(shotsOut.size(), 30000u);
    const std::size_t tenth = shotsOut.size() / 10;
    const std::size_t early = *std::max_element(shotsOut.begin(), shotsOut.begin() + tenth);
    const std::size_t late = *std::max_element(shotsOut.end() - tenth, shotsOut.end());
    EXPECT_GT(result.blocks, 100) << "shots kept coming";
    EXPECT_LE(late, early + 2) << GetParam().what << ": the last minute holds no more shots";
    EXPECT_LE(*std::max_element(shotsOut.begin(), shotsOut.end()), 30u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, LongStageTest,
    ::testing::Values(LongStage{9, 1, "shots that miss the raised shield"},
                      LongStage{7, 1, "arrows that stick in the raised shield"}),
    [](const auto& info) { return "stage_" + std::to_string(info.param.stage); });

}  // namespace
}  // namespace sc
