#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/game_mgr.h"
#include "engine/platform/prefs.h"
#include "tests/support/binary_run.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;

class SimCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sc_sim_command_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Prefs::Close();
        fs::remove_all(dir);
    }
    BinaryRun Sim(std::vector<std::string> arguments,
                  const test::BinaryEnvironment& environment = {}) const {
        std::vector<std::string> all;
        if (std::find(arguments.begin(), arguments.end(), "--data-dir") == arguments.end())
            all.insert(all.end(), {"--data-dir", dir.string()});
        if (std::find(arguments.begin(), arguments.end(), "--assets-dir") == arguments.end())
            all.insert(all.end(), {"--assets-dir", SHIELDCLIMB_BUILD_ASSETS});
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunGameBinary(SHIELDCLIMB_BINARY, all, environment);
    }
    fs::path dir;
};

struct BadOption {
    const char* label;
    std::vector<std::string> arguments;
    const char* named;  // what the one line must name
};

// Each of these once ran forever, read until memory ran out, or played on as if all was well.
const BadOption kBadOptions[] = {
    {"missing_script", {"sim", "--input", "/nonexistent"}, "/nonexistent"},
    {"script_is_a_folder", {"sim", "--input", "/etc"}, "is a directory"},
    {"script_is_a_device", {"sim", "--input", "/dev/zero"}, "not a regular file"},
    {"endless_play", {"sim", "--max-seconds", "inf"}, "--max-seconds"},
    {"no_play", {"sim", "--max-seconds", "nan"}, "--max-seconds"},
    {"missing_assets", {"--assets-dir", "/nonexistent", "sim"}, "--assets-dir"},
    {"empty_data_folder", {"--data-dir", "", "sim"}, "--data-dir"},
};

TEST_F(SimCommandTest, ABadOptionIsOneLineAndExitCodeTwo) {
    for (const BadOption& bad : kBadOptions) {
        const BinaryRun run = Sim(bad.arguments);
        EXPECT_EQ(run.exitCode, 2) << bad.label << ": " << run.err;
        const auto lines = run.ErrLines();
        ASSERT_EQ(lines.size(), 1u) << bad.label << ": " << run.err;
        EXPECT_NE(lines[0].find(bad.named), std::string::npos) << bad.label << ": " << lines[0];
        EXPECT_TRUE(run.out.empty()) << bad.label << " printed a result: " << run.out;
    }
}

// This test process stands for a copy of the game that is already running on the folder.
TEST_F(SimCommandTest, ASecondCopyOnTheFolderPlaysFromTheStoreButSaysItSavedNothing) {
    Prefs::Open(dir);
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kStageKey, 3));
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kCoinKey, 100));
    const BinaryRun second = Sim({"sim", "--input", "bot", "--json"});
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_NE(second.err.find("another copy"), std::string::npos) << second.err;
    const auto result = nlohmann::json::parse(second.out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << second.out;
    EXPECT_EQ(result["saved"], false);
    EXPECT_EQ(result["stage"], 3) << "the stored stage, not stage 1";
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 3);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 100);
    Prefs::Close();

    const BinaryRun alone = Sim({"sim", "--input", "bot", "--json"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    const auto saved = nlohmann::json::parse(alone.out, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << alone.out;
    EXPECT_EQ(saved["saved"], true);
    ASSERT_EQ(saved["result"], "clear");
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 4);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 100 + saved["reward"].get<int>());
}

TEST_F(SimCommandTest, AScreenshotPreviewLeavesTheSavedStageAlone) {
    Prefs::Open(dir);
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kStageKey, 2));
    Prefs::Close();
    const BinaryRun shot = Sim({"screenshot", "--scene", "Stage", "--stage", "9", "--width", "90",
                                "--height", "160", "--out", (dir / "shot.png").string()});
    if (shot.err.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
        GTEST_SKIP() << "no GL context here";
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 2) << shot.err;
}

// A headless run starts in milliseconds only while it loads nothing a window, GL, a sound
// device or the network pull needs; the dynamic loader names every library it opens, those
// opened later by hand included.
TEST_F(SimCommandTest, HeadlessCommandsLoadNoWindowGlSoundOrNetworkLibrary) {
    const char* const kWindowOnly[] = {"libSDL2",  "libGL",         "libEGL",
                                       "libepoxy", "libfontconfig", "libasound",
                                       "libpulse", "libcurl",       "libgnutls"};
    const std::vector<std::vector<std::string>> commands = {
        {"--version"}, {"stage-info", "3"}, {"sim", "--stage", "1", "--input", "bot"}};
    for (const auto& command : commands) {
        const BinaryRun traced = Sim(command, {{"LD_DEBUG", "files"}});
        ASSERT_EQ(traced.exitCode, 0) << command.front();
        ASSERT_NE(traced.err.find("file=libstdc++"), std::string::npos) << "the loader's trace";
        for (const char* library : kWindowOnly)
            EXPECT_EQ(traced.err.find(std::string("file=") + library), std::string::npos)
                << command.front() << " loaded " << library;
    }
}

}  // namespace
}  // namespace sc
