/*
 * Takes screenshots of panels and timed stage runs with the real program, then compares the
 * pictures and the printed line. Shoot names the output file, runs the program through RunShot and
 * reads the picture back, while DifferentPixels measures how far two pictures are apart. The
 * parameterized suite shares the scratch folder but calls RunShot directly, since its runs are
 * meant to fail and leave no picture.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/png_file.h"
#include "tests/support/binary_run.h"
#include "tests/support/case_names.h"
#include "tests/support/test_data_dir.h"

namespace sc {
namespace {

// Runs the real program on SDL's offscreen driver (no display needed) with its own data folder.
int RunShot(const std::filesystem::path& dataDir, const std::string& arguments,
            std::string* output) {
    const test::BinaryRun run = test::RunGameBinary(
        SHIELDCLIMB_BINARY, "--data-dir '" + dataDir.string() + "' screenshot " + arguments,
        {{"SDL_VIDEODRIVER", "offscreen"}});
    *output = run.All();
    return run.exitCode;
}

// Depends on the wording of the program's message: if that changes, machines without GL will fail
// these tests instead of skipping them.
bool NoGl(const std::string& log) {
    return log.find("OpenGL 3.3 or GLES 3.0") != std::string::npos;
}

// Pixels that differ by more than a little in any channel.
int DifferentPixels(const RgbaImage& a, const RgbaImage& b) {
    // The loop follows the size of the first picture, so the second must be at least as large.
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::ivec4 p = a.At(x, y);
            const glm::ivec4 q = b.At(x, y);
            // The three differences are added up: 10 in each channel makes 30 and does not count,
            // 31 in a single channel does. Alpha is ignored.
            if (std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) > 30) ++count;
        }
    return count;
}

class ScreenshotPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test::TestScratchPath("sc_panel_shot");
        // Clears what a run that stopped before TearDown may have left, so that no old picture is
        // taken for a new one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes NAME.png with the options; skips the test without GL.
    std::optional<RgbaImage> Shoot(const std::string& name, const std::string& options,
                                   std::string* log) {
        const std::string out = (dir / (name + ".png")).string();
        // Every name gets its own data folder, so nothing saved during one shot can change
        // another. It lies inside the scratch folder and is removed with it.
        const int code = RunShot(dir / ("data_" + name),
                                 "--width 135 --height 240 --out '" + out + "' " + options, log);
        // The skip itself is left to the test: GTEST_SKIP returns only from the function it stands
        // in, so callers check the log with NoGl after their first shot.
        if (NoGl(*log)) return std::nullopt;
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(code, 0) << *log;
        return PngFile::Read(out);
    }

    std::filesystem::path dir;
};

// At 135 by 240 a picture has 32400 pixels, so more than 3240 must differ between the two panels.
TEST_F(ScreenshotPanelTest, TwoPanelsGiveDifferentPicturesAndTheLineNamesThePanel) {
    std::string lobbyLog;
    std::string clearLog;
    const auto lobby = Shoot("lobby", "--scene Master --panel MAIN_LOBBY", &lobbyLog);
    if (NoGl(lobbyLog)) GTEST_SKIP() << "no GL context here: " << lobbyLog;
    const auto clear = Shoot("clear", "--scene Master --panel CLEAR --reward 777", &clearLog);
    ASSERT_TRUE(lobby.has_value());
    ASSERT_TRUE(clear.has_value());
    EXPECT_NE(clearLog.find("panel CLEAR"), std::string::npos) << clearLog;
    // The clear panel's shade, title, reward and claim buttons cover much of the picture.
    EXPECT_GT(DifferentPixels(*lobby, *clear), lobby->width * lobby->height / 10);
}

TEST_F(ScreenshotPanelTest, PanelNamesAreCaseInsensitiveAndTheLanguageChangesTheText) {
    std::string englishLog;
    std::string koreanLog;
    const auto english = Shoot("en", "--scene Master --panel option", &englishLog);
    if (NoGl(englishLog)) GTEST_SKIP() << "no GL context here: " << englishLog;
    // The upper-case name here and the lower-case one above must both be accepted. Only the labels
    // should change, so the limit is 50 pixels, far below the one for two different panels.
    const auto korean = Shoot("ko", "--scene Master --panel OPTION --lang Korean", &koreanLog);
    ASSERT_TRUE(english.has_value());
    ASSERT_TRUE(korean.has_value());
    EXPECT_NE(koreanLog.find("Korean"), std::string::npos) << koreanLog;
    EXPECT_GT(DifferentPixels(*english, *korean), 50) << "the labels are drawn in Hangul";
}

TEST_F(ScreenshotPanelTest, ATimedRunReachesTheKillsSlowMotionAndTheClear) {
    std::string slowLog;
    const auto slow = Shoot("slow", "--scene Stage --stage 1 --time 3.45", &slowLog);
    if (NoGl(slowLog)) GTEST_SKIP() << "no GL context here: " << slowLog;
    ASSERT_TRUE(slow.has_value());
    EXPECT_NE(slowLog.find("3.45 s of play"), std::string::npos) << slowLog;
    EXPECT_NE(slowLog.find("time scale 0.25"), std::string::npos) << slowLog;
    std::string clearLog;
    // A separate run from the start with a fresh data folder, not a continuation of the first. GL
    // is known to work by now, so a missing picture is a failure.
    ASSERT_TRUE(Shoot("cleared", "--scene Stage --stage 1 --time 6", &clearLog).has_value());
    EXPECT_NE(clearLog.find("showing CLEAR"), std::string::npos) << clearLog;
}

struct BadCase {
    const char* options;
    const char* named;  // what the message must name
};

class ScreenshotBadOptionTest : public ScreenshotPanelTest,
                                public ::testing::WithParamInterface<BadCase> {};

TEST_P(ScreenshotBadOptionTest, ExitsNonZeroNamingTheProblemAndWritesNothing) {
    const std::string out = (dir / "none.png").string();
    std::string log;
    // The output path is added after the case's options, so each command is complete except for
    // the mistake under test.
    const int code =
        RunShot(dir / "data", std::string(GetParam().options) + " --out '" + out + "'", &log);
    EXPECT_NE(code, 0) << log;
    EXPECT_NE(log.find(GetParam().named), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A case checks for one word, so the unknown panel appears twice: once for the name that was
// refused, once for a known panel in the list offered instead.
INSTANTIATE_TEST_SUITE_P(
    Options, ScreenshotBadOptionTest,
    ::testing::Values(BadCase{"--scene Master --panel NOSUCH", "NOSUCH"},
                      BadCase{"--scene Master --panel NOSUCH",
                              "REVIVE_AWAIT"},  // the known panels listed
                      BadCase{"--scene Master --panel OPTION --lang Klingon", "Klingon"},
                      BadCase{"--scene RenderTest --panel OPTION", "--panel"},
                      BadCase{"--scene RenderTest --time 2", "--time"},
                      BadCase{"--scene Stage --time 2 --input dance", "dance"},
                      BadCase{"--scene Master --panel CLEAR --stage 12", "ROULETTE"},
                      BadCase{"--scene Stage --time -1", "--time"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        const auto& p = info.param;
        // gtest needs a different name for each case, and two cases have the same options, so the
        // expected word is part of the name.
        return std::string(test::CaseName(std::string(p.options) + " names " + p.named));
    });

}  // namespace
}  // namespace sc
