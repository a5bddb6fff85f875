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
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("sc_levels_dir_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    std::filesystem::path dir;
};

constexpr const char* kEasyLevel =
    R"({"iTowerHeight": 4, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [2.0]},
        "listCastleCategory": ["CASTLE", "SPEAR", "CASTLE", "FOOTHOLD"],
        "listLadderCategory": ["NORMAL", "NORMAL", "MOVE", "NORMAL"]})";
constexpr const char* kBadKind =
    R"({"iTowerHeight": 2, "EnemyData": {"m_category": "DRAGON", "m_listFirePattern": []},
        "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})";

}  // namespace

TEST_F(LevelsDirCheckTest, EachFileIsReadAsTheGameReadsItAndPlayedByTheBot) {
    Write("Stage_easy.txt", kEasyLevel);
    Write("Stage_bad.txt", kBadKind);
    Write("Stage_easy.txt.meta", "not a level");
    const BinaryRun result = RunBinary("levels check --dir '" + dir.string() + "' --json");
    EXPECT_EQ(result.exitCode, 1) << result.out;
    const auto report = nlohmann::json::parse(result.out);
    ASSERT_EQ(report.at("files").size(), 2u) << "the meta file is not a level";
    const auto& bad = report["files"][0];
    EXPECT_EQ(bad.at("file"), "Stage_bad.txt");
    EXPECT_FALSE(bad.at("valid"));
    EXPECT_NE(bad.at("problem").get<std::string>().find("\"EnemyData.m_category\""),
              std::string::npos);
    const auto& easy = report["files"][1];
    EXPECT_TRUE(easy.at("beaten"));
    EXPECT_EQ(easy.at("wins"), 5);
    EXPECT_EQ(easy.at("verdict").get<std::string>().rfind("beaten by the bot in 5 of 5 runs", 0),
              0u);
    EXPECT_FALSE(report.at("ok"));
}

TEST_F(LevelsDirCheckTest, ABeatenFilePassesAndAnEmptyFolderDoesNot) {
    Write("Stage_easy.txt", kEasyLevel);
    const BinaryRun one =
        RunBinary("levels check --file '" + (dir / "Stage_easy.txt").string() + "'");
    EXPECT_EQ(one.exitCode, 0) << one.out;
    EXPECT_NE(one.out.find("Stage_easy.txt: beaten by the bot in 5 of 5 runs"), std::string::npos)
        << one.out;
    std::filesystem::remove(dir / "Stage_easy.txt");
    EXPECT_EQ(RunBinary("levels check --dir '" + dir.string() + "'").exitCode, 1);
}

}  // namespace sc::test
