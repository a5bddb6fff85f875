#include <algorithm>
#include <filesystem>
#include <ostream>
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

// Steady play: from the end of a warm-up (each kind of event once: a shot, a block, a stuck
// arrow shed, while the lists they use find their length) to the stage's result. The input's
// own allocations (a bot, the person model) are counted apart and left out.
struct SteadyStage {
    int stage;
    std::uint64_t seed;
    const char* input;
    float seconds;
    float warmUpSeconds;
    const char* what;
};

void PrintTo(const SteadyStage& s, std::ostream* out) {
    *out << s.what;
}

class SteadyPlayTest : public SteadyFramesTest, public ::testing::WithParamInterface<SteadyStage> {
  protected:
    // The result's own frame builds its panel.
    static constexpr std::size_t kResultFrames = 2;

    struct Allocating {
        std::size_t frames = 0;
        std::size_t first = 0;
        std::uint32_t firstCount = 0;
    };

    HeadlessRunner::Result PlayToTheResult(const SteadyStage& s) {
        options_ = Stage(s.stage, s.seed, s.seconds);
        options_.stopAtResult = true;
        std::string error;
        EXPECT_TRUE(HeadlessRunner::ParseInput(s.input, options_, error)) << error;
        return HeadlessRunner::Run(options_);
    }

    // The frames of steady play in which the game itself allocated.
    Allocating SteadyFramesThatAllocate(const SteadyStage& s,
                                        const HeadlessRunner::Result& result) const {
        const std::vector<std::uint32_t>& all = result.playTickAllocations;
        const std::vector<std::uint32_t>& input = result.playTickInputAllocations;
        const auto warmUp = static_cast<std::size_t>(s.warmUpSeconds / options_.frameSeconds);
        Allocating found;
        for (std::size_t i = warmUp; i + kResultFrames < all.size(); ++i) {
            const std::uint32_t game = all[i] - input[i];
            if (game == 0) continue;
            if (found.frames++ == 0) {
                found.first = i;
                found.firstCount = game;
            }
        }
        return found;
    }

    std::string Describe(const SteadyStage& s, const HeadlessRunner::Result& result,
                         const Allocating& found) const {
        return std::string(s.what) + " (stage " + std::to_string(s.stage) + ", " + s.input + ", " +
               result.result + " after " + std::to_string(result.playTickAllocations.size()) +
               " frames): " + std::to_string(found.frames) +
               " frames of steady play allocate, the first frame " + std::to_string(found.first) +
               " (" + std::to_string(static_cast<float>(found.first) * options_.frameSeconds) +
               " s of play) " + std::to_string(found.firstCount) + " times";
    }

    HeadlessRunner::Options options_;
};

TEST_P(SteadyPlayTest, NoFrameOfSteadyPlayAllocates) {
    if (!AllocationCounter::Active()) GTEST_SKIP() << "this build keeps its own operator new";
    const SteadyStage& s = GetParam();
    const HeadlessRunner::Result result = PlayToTheResult(s);
    ASSERT_EQ(result.playTickAllocations.size(), result.playTickInputAllocations.size());
    ASSERT_GT(result.playTickAllocations.size(),
              static_cast<std::size_t>(s.warmUpSeconds / options_.frameSeconds) + 600)
        << s.what << ": too short to tell";
    const Allocating found = SteadyFramesThatAllocate(s, result);
    EXPECT_EQ(found.frames, 0u) << Describe(s, result, found);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SteadyPlayTest,
    ::testing::Values(
        SteadyStage{40, 5, "bot", 60.0f, 15.0f, "the busiest stage, climbed by the bot"},
        SteadyStage{9, 1, "release", 120.0f, 30.0f, "shots that miss the raised shield"},
        SteadyStage{7, 1, "release", 120.0f, 40.0f, "arrows that stick in the shield"}),
    [](const auto& info) {
        return std::string(info.param.input) + "_stage_" + std::to_string(info.param.stage);
    });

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
