#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "headless/headless_runner.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct Replay {
    const char* file;          // in tests/e2e/replays, made with `sim --record`
    const char* expectedHash;  // FNV-1a of the run's `sim --json` result
};

// Runs recorded with the player bot and replayed from their input events. A change of how the
// game plays (a step, a shot, a draw, a reward) changes the result, and with it the hash: when
// that is intended, record the runs again (see replays/README.md).
class ReplayTest : public ::testing::TestWithParam<Replay> {
  protected:
    void SetUp() override {
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        dataDir = fs::temp_directory_path() /
                  ("sc_replay_" + std::to_string(::getpid()) + "_" + GetParam().file);
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_P(ReplayTest, ARecordedRunReplaysToTheSameResult) {
    HeadlessRunner::Options options;
    options.inputFile =
        (fs::path(SHIELDCLIMB_SOURCE_DIR) / "tests/e2e/replays" / GetParam().file).string();
    ASSERT_TRUE(fs::exists(options.inputFile)) << options.inputFile;
    options.inputMode = HeadlessRunner::InputMode::Script;
    options.dataDir = dataDir.string();
    options.seedByStage = true;
    ASSERT_EQ(
        HeadlessRunner::ReadRecordHeader(options.inputFile, options.seed, options.stage, 100000),
        "");
    ASSERT_GT(options.stage, 0) << "the record names its stage";
    const std::string json = HeadlessRunner::ToJson(HeadlessRunner::Run(options));
    EXPECT_EQ(fmt::format("{:016x}", Fnv1a(json)), GetParam().expectedHash) << json;
}

INSTANTIATE_TEST_SUITE_P(Stages, ReplayTest,
                         ::testing::Values(Replay{"stage_03.txt", "87d6e78d284f42bc"},
                                           Replay{"stage_09.txt", "644f05d0a7631e3b"},
                                           Replay{"stage_16.txt", "76bf23b55efe8893"},
                                           Replay{"stage_20.txt", "8aa503bd7896ee8f"}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace sc
