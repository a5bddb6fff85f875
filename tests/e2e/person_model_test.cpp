/*
 * Plays small hand-built levels without a window and counts how many seeds end in a clear, to show
 * that the person input reacts later than the frame-perfect bot yet still gets through a level
 * with readable wind-ups. Tower builds a level, Clears runs it once per seed in the fixture's
 * scratch folder, and the tests hold the count against 9 in 10. The last two tests play nothing:
 * they look at the reaction draws and at how the input's name is parsed.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "headless/headless_runner.h"
#include "headless/level_prover.h"
#include "headless/person_sight.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Given kinds must hold height - 1 entries, as the foothold pushed last makes up the full height;
// nothing here checks it. Tower(8, ...) without kinds gives 7 castle sections and the foothold, 8
// in all.
std::shared_ptr<LevelData> Tower(int height, ENEMY_CATEGORY enemy, std::vector<float> pattern,
                                 std::vector<CASTLE_CATEGORY> kinds = {}) {
    auto level = std::make_shared<LevelData>();
    level->m_iTowerHeight = height;
    if (kinds.empty()) kinds.assign(static_cast<std::size_t>(height - 1), CASTLE_CATEGORY::CASTLE);
    kinds.push_back(CASTLE_CATEGORY::FOOTHOLD);
    level->m_listCastleCategory = kinds;
    // Sized after the foothold is in, so that both lists have one entry per section.
    level->m_listLadderCategory.assign(kinds.size(), LADDER_CATEGORY::NORMAL);
    level->m_enemyData = EnemyData{enemy, std::move(pattern)};
    return level;
}

class PersonModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dataDir = fs::temp_directory_path() / ("sc_person_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Clears of `runs` seeds of the level played alone by the given input.
    int Clears(const std::shared_ptr<LevelData>& level, HeadlessRunner::InputMode mode, int runs,
               float reaction = HeadlessRunner::kPersonReactionSeconds) {
        int clears = 0;
        for (int seed = 1; seed <= runs; ++seed) {
            HeadlessRunner::Options options;
            options.stage = LevelProver::kProofStage;
            options.dataDir = dataDir.string();
            options.seed = static_cast<std::uint64_t>(seed);
            options.inputMode = mode;
            options.reactionSeconds = reaction;
            // A run still undecided at this limit does not end in "clear", so it counts against
            // the level.
            options.maxSeconds = 60.0f;
            options.levels = {level};
            clears += HeadlessRunner::Run(options).result == "clear" ? 1 : 0;
        }
        return clears;
    }
    fs::path dataDir;
};

TEST_F(PersonModelTest, APersonCannotBlockASnapShotThatTheMachineBlocks) {
    const auto snap = Tower(8, ENEMY_CATEGORY::ARCHER, {0.05f});
    EXPECT_GE(Clears(snap, HeadlessRunner::InputMode::PlayerBot, 10), 9)
        << "the frame-perfect bot reads the wind-up's timer";
    EXPECT_LT(Clears(snap, HeadlessRunner::InputMode::Person, 10), 9)
        << "a 0.05 s wind-up is over before a person notices it: short of the 9 in 10 a fair "
           "level needs";
}

TEST_F(PersonModelTest, APersonClearsAFairHardLevel) {
    // A bulky enemy in a quick but readable rhythm over a spear and a roller.
    const auto hard =
        Tower(9, ENEMY_CATEGORY::BULKY, {1.6f, 0.8f, 0.8f},
              {CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::SPEAR,
               CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::ROLLER,
               CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::CASTLE});
    EXPECT_GE(Clears(hard, HeadlessRunner::InputMode::Person, 10), 9);
}

TEST(PersonReflexesTest, EachEventDrawsItsOwnReactionFromTheSeed) {
    PersonSight a({0.25f, 0.05f, 7});
    PersonSight b({0.25f, 0.05f, 7});
    PersonSight other({0.25f, 0.05f, 8});
    std::vector<float> drawn;
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float r = a.DrawReaction();
        EXPECT_FLOAT_EQ(r, b.DrawReaction()) << "the same seed, the same person";
        // The || stops drawing from other once a difference is found, which is all it is for; a
        // and b are drawn on each pass and so stay in step.
        differs = differs || r != other.DrawReaction();
        // Draws stay within two spreads of the mean: 0.25 - 2 * 0.05 = 0.15 and 0.25 + 2 * 0.05 =
        // 0.35, with 1e-5 left for float rounding.
        EXPECT_GE(r, 0.15f - 1e-5f);
        EXPECT_LE(r, 0.35f + 1e-5f);
        drawn.push_back(r);
    }
    EXPECT_TRUE(differs);
    double mean = 0.0;
    for (float r : drawn) mean += r;
    EXPECT_NEAR(mean / drawn.size(), 0.25, 0.02);
    PersonSight slow({0.6f, 0.0f, 1});
    EXPECT_FLOAT_EQ(slow.DrawReaction(), 0.6f) << "no spread: every reaction is the mean";
    EXPECT_GT(slow.ShotMargin(), a.ShotMargin()) << "a slower person keeps more in hand";
    EXPECT_GT(slow.TrapMargin(), a.TrapMargin());
}

TEST(PersonReflexesTest, ThePersonIsAnInputOfItsOwn) {
    HeadlessRunner::Options options;
    std::string error;
    ASSERT_TRUE(HeadlessRunner::ParseInput("person", options, error)) << error;
    EXPECT_EQ(options.inputMode, HeadlessRunner::InputMode::Person);
    EXPECT_FLOAT_EQ(options.reactionSeconds, 0.25f);
    EXPECT_FLOAT_EQ(options.jitterSeconds, 0.05f);
}

}  // namespace
}  // namespace sc
