#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/allocation_counter.h"
#include "engine/platform/data_paths.h"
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
        if (!AllocationCounter::Active()) GTEST_SKIP() << "this build keeps its own operator new";
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        root = fs::temp_directory_path() /
               ("sc_steady_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    HeadlessRunner::Result Play(int stage, std::uint64_t seed, const char* input, float seconds) {
        HeadlessRunner::Options options;
        options.dataDir = root.string();
        options.stage = stage;
        options.seed = seed;
        options.maxSeconds = seconds;
        std::string error;
        EXPECT_TRUE(HeadlessRunner::ParseInput(input, options, error)) << error;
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
    const HeadlessRunner::Result result = Play(40, 1, "bot", 60.0f);
    const std::vector<std::uint32_t>& counts = result.playTickAllocations;
    ASSERT_GT(counts.size(), 600u);
    EXPECT_LT(FramesThatAllocate(counts, 0, counts.size()), counts.size() / 4);
}

}  // namespace
}  // namespace sc
