/*
 * Drives the `levels check` command from outside, through the game binary, and judges it by its
 * exit code, stdout and stderr. A test writes level files into a folder of its own, points the
 * command at that folder with --dir or at one file with --file, and, where it passes --json,
 * parses stdout as the report. Exit code 0 is expected when the levels given pass; 1 is expected
 * for an unreadable level, an unfair one, or a folder with no level in it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/binary_run.h"

namespace sc::test {

namespace {

// Runs the game binary with `arguments`; stdout is captured, the log goes to stderr.
BinaryRun RunBinary(const std::string& arguments) {
    return RunGameBinary(SHIELDCLIMB_BINARY, arguments);
}

class LevelsDirCheckTest : public ::testing::Test {
  protected:
    // The process id and the test's name both go into the folder name, so tests running side by
    // side in separate processes do not write into each other's folders.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("sc_levels_dir_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that died before TearDown may have left a folder under the same name; its files
        // would change the counts the tests expect.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the binary is started.
        std::ofstream(dir / name) << text;
    }
    std::filesystem::path dir;
};

// Both lists have as many entries as iTowerHeight, four, and the only entry in the fire pattern is
// 2.0. The tests rely on this level being valid, fair and beaten.
constexpr const char* kEasyLevel =
    R"({"iTowerHeight": 4, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [2.0]},
        "listCastleCategory": ["CASTLE", "SPEAR", "CASTLE", "FOOTHOLD"],
        "listLadderCategory": ["NORMAL", "NORMAL", "MOVE", "NORMAL"]})";
// The lists match the height of 2, so they give no cause for complaint; the fire pattern is empty,
// yet the test wants the category named as the problem.
constexpr const char* kBadKind =
    R"({"iTowerHeight": 2, "EnemyData": {"m_category": "DRAGON", "m_listFirePattern": []},
        "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})";

}  // namespace

TEST_F(LevelsDirCheckTest, EachFileIsReadAsTheGameReadsItAndPlayedByThePerson) {
    Write("Stage_easy.txt", kEasyLevel);
    Write("Stage_bad.txt", kBadKind);
    // The name contains ".txt" without ending in it, which would fool a search for the extension
    // anywhere in the name.
    Write("Stage_easy.txt.meta", "not a level");
    const BinaryRun result = RunBinary("levels check --dir '" + dir.string() + "' --json");
    // One bad file is enough for exit code 1, although the other file passes.
    EXPECT_EQ(result.exitCode, 1) << result.out;
    const auto report = nlohmann::json::parse(result.out);
    // This must stop the test on a mismatch: indexing a const JSON array past its end is undefined
    // behaviour.
    ASSERT_EQ(report.at("files").size(), 2u) << "the meta file is not a level";
    // The bad file was written second but is expected first, so the report is in name order and
    // not in order of creation.
    const auto& bad = report["files"][0];
    EXPECT_EQ(bad.at("file"), "Stage_bad.txt");
    EXPECT_FALSE(bad.at("valid"));
    EXPECT_NE(bad.at("problem").get<std::string>().find("\"EnemyData.m_category\""),
              std::string::npos);
    const auto& easy = report["files"][1];
    EXPECT_TRUE(easy.at("beaten"));
    EXPECT_TRUE(easy.at("fair"));
    EXPECT_EQ(easy.at("runs"), 10) << "the person plays ten seeds";
    EXPECT_GE(easy.at("wins"), 9);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the sentence is left free.
    EXPECT_EQ(easy.at("verdict").get<std::string>().rfind("fair: a person clears ", 0), 0u);
    EXPECT_TRUE(easy.at("reasons").empty());
    EXPECT_TRUE(easy.at("rule").empty());
    EXPECT_FALSE(easy.contains("failure_trap")) << "no trap is named when none caught the knight";
    EXPECT_FALSE(report.at("ok"));
}

// A folder of good levels gets its answer on stdout and nothing on stderr: the runs that make
// the verdicts keep their routine lines to themselves, and nothing that did not fail is named.
TEST_F(LevelsDirCheckTest, AFolderOfGoodLevelsIsCheckedWithoutALineOnStderr) {
    for (int i = 1; i <= 12; ++i) Write("Stage_good_" + std::to_string(i) + ".txt", kEasyLevel);
    const BinaryRun result = RunBinary("levels check --dir '" + dir.string() + "' --json");
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.err, "");
    const auto report = nlohmann::json::parse(result.out);
    ASSERT_EQ(report.at("files").size(), 12u);
    for (const auto& file : report["files"]) {
        EXPECT_EQ(file.at("failure_kind"), "none");
        EXPECT_FALSE(file.contains("failure_trap")) << "no trap stopped the bot";
    }
    // The counterpart to the empty stderr above: it shows that the silence comes from the log
    // level and not from a capture that misses the log.
    const BinaryRun verbose = RunBinary("--log-level info levels check --file '" +
                                        (dir / "Stage_good_1.txt").string() + "'");
    EXPECT_NE(verbose.err, "") << "the log is there when asked for";
}

// A snap shot under the foothold: the JSON carries the rule's finding (floor, shot, seconds,
// the reason in words) and the person's runs, and the file fails the check.
TEST_F(LevelsDirCheckTest, AnUnfairFileIsRejectedWithItsReasonsInTheJson) {
    Write("Stage_snap.txt",
          R"({"iTowerHeight": 6, "EnemyData": {"m_category": "ARCHER",
              "m_listFirePattern": [2.0, 0.05]},
              "listCastleCategory": ["CASTLE", "CASTLE", "CASTLE", "CASTLE", "CASTLE", "FOOTHOLD"],
              "listLadderCategory": ["NORMAL", "NORMAL", "NORMAL", "NORMAL", "NORMAL", "NORMAL"]})");
    const BinaryRun result =
        RunBinary("levels check --file '" + (dir / "Stage_snap.txt").string() + "' --json");
    EXPECT_EQ(result.exitCode, 1) << result.out;
    const auto file = nlohmann::json::parse(result.out).at("files").at(0);
    EXPECT_FALSE(file.at("fair"));
    ASSERT_FALSE(file.at("rule").empty()) << result.out;
    const auto& first = file["rule"][0];
    EXPECT_EQ(first.at("gap"), "shot");
    // Shots are counted from one: the 0.05 is the second entry of the pattern.
    EXPECT_EQ(first.at("shot"), 2);
    EXPECT_EQ(first.at("floor"), 5);
    // Two reported values are compared with each other, so the test does not fix how many seconds
    // the rule asks for.
    EXPECT_LT(first.at("seconds").get<double>(), first.at("needed").get<double>());
    const std::string reason = first.at("reason");
    EXPECT_EQ(reason.rfind("shot 2 at floor 5 gives ", 0), 0u) << reason;
    ASSERT_FALSE(file.at("reasons").empty());
    // The same sentence is followed through the report: from the first finding of the rule, to the
    // first of the reasons, to the verdict after "not fair: ".
    EXPECT_EQ(file["reasons"][0], reason) << "the reasons are in the answer, not only on stderr";
    EXPECT_EQ(file.at("verdict").get<std::string>().rfind("not fair: " + reason, 0), 0u);
}

TEST_F(LevelsDirCheckTest, ABeatenFilePassesAndAnEmptyFolderDoesNot) {
    Write("Stage_easy.txt", kEasyLevel);
    const BinaryRun one =
        RunBinary("levels check --file '" + (dir / "Stage_easy.txt").string() + "'");
    EXPECT_EQ(one.exitCode, 0) << one.out;
    EXPECT_NE(one.out.find("Stage_easy.txt: fair: a person clears "), std::string::npos) << one.out;
    // With its only file removed the folder still exists, so the next run meets an empty folder
    // and not a missing one. Having nothing to check counts as a failure.
    std::filesystem::remove(dir / "Stage_easy.txt");
    EXPECT_EQ(RunBinary("levels check --dir '" + dir.string() + "'").exitCode, 1);
}

}  // namespace sc::test
