/*
 * Plays chosen shipped levels to the end inside the test process with the careful player bot, and
 * checks that it wins without being hit. Each case looks its level up by name, hands it to the
 * runner in place of the stage's own draw, and fixes the seed. A separate test checks that the
 * names of the two bots select different input modes.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "headless/headless_runner.h"
#include "headless/level_prover.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// The assets folder must be set before the list is first loaded. The static list is then read once
// per process and shared by later calls. An unknown name gives null, which the caller has to
// check.
std::shared_ptr<LevelData> Shipped(const std::string& name) {
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
    static const LevelDataList all = LevelProver::ShippedLevels();
    for (const auto& level : all)
        if (level->m_strName == name) return level;
    return nullptr;
}

struct BotCase {
    const char* level;
    std::uint64_t seed;
};

// Levels on which the guarding bot died to shots at the section's top or to bursts at the
// ladder's foot; a careful player clears them.
class PlayerBotRunTest : public ::testing::TestWithParam<BotCase> {
  protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("sc_player_bot_" + std::to_string(::getpid()) + "_" +
                                               std::to_string(GetParam().seed) + GetParam().level);
        // Only leftovers are removed; the folder is not created, so the runner is given a path
        // that does not exist yet.
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_P(PlayerBotRunTest, ACarefulPlayerClearsTheLevelPlayedAlone) {
    const auto level = Shipped(GetParam().level);
    ASSERT_NE(level, nullptr) << GetParam().level;
    HeadlessRunner::Options options;
    options.stage = LevelProver::kProofStage;
    options.dataDir = dataDir.string();
    options.seed = GetParam().seed;
    options.inputMode = HeadlessRunner::InputMode::PlayerBot;
    options.levels = {level};
    const HeadlessRunner::Result result = HeadlessRunner::Run(options);
    ASSERT_EQ(result.result, "clear") << GetParam().level << " seed " << GetParam().seed;
    EXPECT_EQ(result.sections, 1) << "the level replaces the stage's draw";
    EXPECT_EQ(result.kills, 1);
    EXPECT_EQ(result.bodyHits, 0);
    EXPECT_GT(result.blocks, 0) << "the enemy fired and the bot blocked";
    // Calling front() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.front(), "Stage_start_" + std::string(GetParam().level).substr(6));
}

// Test names may hold only letters, digits and underscores and must be unique; the first case
// becomes Stage_tuto_0013_seed1.
INSTANTIATE_TEST_SUITE_P(
    GuardBotFailures, PlayerBotRunTest,
    ::testing::Values(BotCase{"Stage_tuto_0013", 1}, BotCase{"Stage_tuto_0014", 2},
                      BotCase{"Stage_normal_0041", 3}, BotCase{"Stage_normal_0059", 4},
                      BotCase{"Stage_normal_0029", 5}, BotCase{"Stage_normal_0068", 6},
                      BotCase{"Stage_hard_0009", 7}),
    [](const auto& info) {
        return std::string(info.param.level) + "_seed" + std::to_string(info.param.seed);
    });

TEST(PlayerBotParseTest, TheCarefulPlayerIsAnInputOfItsOwn) {
    HeadlessRunner::Options options;
    std::string error;
    ASSERT_TRUE(HeadlessRunner::ParseInput("player-bot", options, error)) << error;
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::PlayerBot);
    // The same options are parsed again, so "bot" has to overwrite the mode left by "player-bot".
    ASSERT_TRUE(HeadlessRunner::ParseInput("bot", options, error));
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::Bot) << "the guarding bot stays";
}

}  // namespace
}  // namespace sc
