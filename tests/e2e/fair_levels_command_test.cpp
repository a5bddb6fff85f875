/*
 * Runs the built game binary and checks its level-proving, report, stage-info and sim commands
 * through their exit codes and JSON output. Each test has its own data folder, named after the
 * process and the test, so tests running side by side do not share a save. The commands are also
 * held against each other: a repeated stage-info call must print the same text, and sim must start
 * the level that stage-info names for the same seed and stage.
 */
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/png_file.h"
#include "tests/support/binary_run.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

using test::BinaryRun;
using test::RunGameBinary;

class FairLevelsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() /
                  ("sc_fair_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same process number, so old
        // content is cleared before use.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // The game binary with the shipped assets and a private data folder; stdout only.
    BinaryRun Run(const std::string& arguments) const {
        // The quotes keep a path with spaces in one argument. The folder options come before the
        // command, so a caller's text may itself begin with a global option, as "--seed 5 sim"
        // does further down.
        return RunGameBinary(SHIELDCLIMB_BINARY, "--data-dir '" + dataDir.string() +
                                                     "' --assets-dir '" + SHIELDCLIMB_BUILD_ASSETS +
                                                     "' " + arguments);
    }

    fs::path dataDir;
};

// The CI subset: the levels on which the guarding bot died (shots at the section's top, bursts
// at the ladder's foot) and a hard trap level, ten seeds each on two workers.
TEST_F(FairLevelsCommandTest, TheCiSubsetIsProvenBeatableWithTheClearsOfEveryLevel) {
    const char* levels[] = {"Stage_tuto_0013",   "Stage_tuto_0014",   "Stage_normal_0041",
                            "Stage_normal_0059", "Stage_normal_0003", "Stage_normal_0080",
                            "Stage_normal_0029", "Stage_normal_0068", "Stage_hard_0009"};
    std::string arguments = "levels prove --json --seeds 10 --jobs 2";
    for (const char* level : levels) arguments += std::string(" --level ") + level;
    const BinaryRun result = Run(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto report = nlohmann::json::parse(result.out);
    ASSERT_EQ(report.at("levels").size(), std::size(levels));
    // Two workers can finish levels out of turn, yet the report must keep the order of the
    // arguments, so index i names the same level in both lists.
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        const auto& level = report.at("levels")[i];
        EXPECT_EQ(level.at("name"), levels[i]);
        EXPECT_EQ(level.at("runs"), 10);
        // One lost seed in ten is allowed, and the command must still call the level proven.
        EXPECT_GE(level.at("clears").get<int>(), 9) << levels[i];
        EXPECT_GT(level.at("mean_seconds").get<double>(), 1.0) << levels[i];
        EXPECT_GT(level.at("blocks").get<int>(), 0) << levels[i];
        EXPECT_TRUE(level.at("proven").get<bool>()) << levels[i];
        // These two depend on how the runs went, so only their presence is checked.
        for (const char* key : {"hits", "revives"}) EXPECT_TRUE(level.contains(key)) << key;
    }
}

TEST_F(FairLevelsCommandTest, ProvingAnUnknownLevelOrNoSeedsIsRefused) {
    EXPECT_EQ(Run("levels prove --level Stage_normal_9999").exitCode, 2);
    EXPECT_EQ(Run("levels prove --seeds 0 --level Stage_tuto_0001").exitCode, 2);
    // Each range breaks a rule of its own: stages start at 1, the end may not come before the
    // start, both ends must be numbers and present, and 2000 is beyond what is accepted.
    for (const char* range : {"0-3", "5-2", "x", "1-", "3-2000"})
        EXPECT_EQ(Run(std::string("levels prove --stages ") + range).exitCode, 2) << range;
    EXPECT_EQ(Run("levels prove --input frame-perfect --level Stage_tuto_0001").exitCode, 2);
    EXPECT_EQ(Run("levels prove --reaction-ms 10 --level Stage_tuto_0001").exitCode, 2);
}

// Whole stages as the game serves them: the tutorial's fixed sections, its cards and lessons,
// played by the person model; the first death ends a run (no revive counts as a clear).
TEST_F(FairLevelsCommandTest, StagesArePlayedWholeAsServedByThePerson) {
    const BinaryRun result = Run("levels prove --stages 2-3 --seeds 3 --jobs 2 --json");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto stages = nlohmann::json::parse(result.out).at("stages");
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].at("stage"), 2);
    EXPECT_EQ(stages[0].at("kind"), "NORMAL");
    EXPECT_EQ(stages[0].at("sections"), 1);
    EXPECT_EQ(stages[1].at("kind"), "RARE");
    EXPECT_EQ(stages[1].at("sections"), 2);
    for (const auto& stage : stages) {
        EXPECT_EQ(stage.at("runs"), 3);
        // Stricter than the level subset above: each of the three seeds must clear, which is also
        // why the list of lost seeds has to be empty.
        EXPECT_EQ(stage.at("clears"), 3) << stage.dump();
        EXPECT_TRUE(stage.at("lost_seeds").empty());
        EXPECT_GT(stage.at("mean_seconds").get<double>(), 1.0);
    }
}

TEST_F(FairLevelsCommandTest, TheDifficultyReportCoversEveryStageAndDrawsItsPlot) {
    const std::string plot = (dataDir / "difficulty.png").string();
    // Here --stages takes a count, not a range as in prove: 13 covers stages 1 to 13, so index 11
    // below is stage 12 and index 12 is stage 13.
    const BinaryRun result =
        Run("levels report --json --stages 13 --seeds 1 --jobs 2 --plot '" + plot + "'");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto stages = nlohmann::json::parse(result.out).at("stages");
    ASSERT_EQ(stages.size(), 13u);
    EXPECT_EQ(stages[11].at("kind"), "EPIC") << "the tutorial's climax";
    EXPECT_EQ(stages[11].at("sections").size(), 3u);
    EXPECT_EQ(stages[12].at("sections").size(), 2u);
    for (const auto& stage : stages) {
        EXPECT_GT(stage.at("difficulty").get<double>(), 0.0) << stage.dump();
        EXPECT_GE(stage.at("tightest_window").get<double>(), 0.35) << stage.dump();
    }
    // Three sections take longer than one: the climax is harder than the first stage.
    EXPECT_GT(stages[11].at("difficulty").get<double>(), stages[0].at("difficulty").get<double>());
    // Decoding the file shows that a readable image of the right size was written, not merely that
    // a file exists. It lies in the data folder, so TearDown removes it.
    const auto image = PngFile::Read(plot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1200);
    EXPECT_EQ(image->height, 600);
}

// One seed draws different levels on different stages, and the same levels every time.
TEST_F(FairLevelsCommandTest, StageInfoDrawsByTheSeedAndTheStageTogether) {
    std::set<std::string> draws;
    for (int stage = 13; stage <= 19; ++stage) {
        const std::string arguments = "stage-info " + std::to_string(stage) + " --seed 5 --json";
        const BinaryRun first = Run(arguments);
        ASSERT_EQ(first.exitCode, 0);
        // The whole output is compared, so a difference in any field between two equal calls
        // fails, not just one in the sections.
        EXPECT_EQ(Run(arguments).out, first.out) << "stage " << stage;
        draws.insert(nlohmann::json::parse(first.out).at("sections").dump());
    }
    // Seven stages give at most seven distinct draws; asking for six leaves room for one chance
    // repeat, while a draw that ignored the stage would give far fewer.
    EXPECT_GE(draws.size(), 6u) << "seven stages under one seed repeat their draws";
}

TEST_F(FairLevelsCommandTest, SimPlaysTheLevelsStageInfoNamesForTheSameSeedAndStage) {
    for (int stage : {13, 14}) {
        const auto info = nlohmann::json::parse(
            Run("stage-info " + std::to_string(stage) + " --seed 5 --json").out);
        // Two seconds are enough, because only the first event of the run is looked at.
        const auto run = nlohmann::json::parse(Run("--seed 5 sim --stage " + std::to_string(stage) +
                                                   " --input release --max-seconds 2 --json")
                                                   .out);
        const std::string first = info.at("sections")[0];
        ASSERT_FALSE(run.at("events").empty());
        // substr(6) drops the leading "Stage_", so a section named Stage_normal_0041 is expected
        // as the event Stage_start_normal_0041.
        EXPECT_EQ(run.at("events")[0], "Stage_start_" + first.substr(6)) << "stage " << stage;
    }
}

}  // namespace
}  // namespace sc
