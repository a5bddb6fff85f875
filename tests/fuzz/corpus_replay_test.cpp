/*
 * Replays stored fuzz inputs through each fuzz target as ordinary tests, so a regression shows
 * without a fuzzing run. Every target in AllTargets gets both tests, which read the files under
 * the folder bearing its name and expect a result of 0.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/fuzz_targets.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code a missing folder gives false and no exception, so a target without
    // recorded crashes simply has nothing to replay. Subfolders are not searched.
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string ReadBytes(const fs::path& file) {
    // Binary mode keeps line endings unchanged, so the target sees the exact bytes. An empty file
    // gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CorpusReplayTest : public ::testing::TestWithParam<fuzz::NamedTarget> {
  protected:
    static fs::path Fuzz() { return fs::path(SHIELDCLIMB_SOURCE_DIR) / "fuzz"; }
    static void Replay(const fuzz::NamedTarget& target, const fs::path& file) {
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
            << file;
    }
};

// The seeds every fuzz run starts from; a target without seeds is not being fuzzed well.
TEST_P(CorpusReplayTest, EverySeedIsReadWithoutAFinding) {
    const auto seeds = FilesIn(Fuzz() / "corpus" / GetParam().name);
    ASSERT_FALSE(seeds.empty()) << "fuzz/corpus/" << GetParam().name << " has no seeds";
    for (const fs::path& file : seeds) Replay(GetParam(), file);
}

// Inputs that once crashed the game or broke a reader's promise stay fixed.
TEST_P(CorpusReplayTest, EveryInputThatOnceFailedNowPasses) {
    for (const fs::path& file : FilesIn(Fuzz() / "crashes" / GetParam().name))
        Replay(GetParam(), file);
}

// The target's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, ::testing::ValuesIn(fuzz::AllTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc
