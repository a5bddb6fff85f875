/*
 * Runs the built program as a separate process and judges it from outside, by exit code, printed
 * text and the files it leaves. RunProgram starts it with SDL's offscreen driver, and the fixture
 * gives each test a scratch folder that serves both as data folder and as the place for pictures.
 * Tests that must draw first look in the log for the missing-context message and skip on it. The
 * last test needs no folder and calls RunGameBinary directly, because it sets the display
 * variables itself.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/png_file.h"
#include "tests/support/binary_run.h"

namespace sc {
namespace {

// Runs the real program as a player would, on SDL's offscreen driver (no display needed).
int RunProgram(const std::string& arguments, std::string* output = nullptr) {
    const test::BinaryRun run =
        test::RunGameBinary(SHIELDCLIMB_BINARY, arguments, {{"SDL_VIDEODRIVER", "offscreen"}});
    // The text replaces what the string held, so a log reused for a second run shows that run
    // alone. Callers that need only the exit code may leave the pointer null.
    if (output) *output = run.All();
    return run.exitCode;
}

class ScreenshotCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("sc_screenshot_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ScreenshotCommandTest, WritesAPictureOfTheAskedSize) {
    const std::string out = (dir / "shot.png").string();
    std::string log;
    const int code = RunProgram("--data-dir '" + dir.string() +
                                    "' screenshot --scene RenderTest --width 180 --height 320 "
                                    "--frames 3 --out '" +
                                    out + "'",
                                &log);
    // This comes before the exit code is checked, so a machine without GL skips instead of
    // failing.
    if (log.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
        GTEST_SKIP() << "no GL context here: " << log;
    ASSERT_EQ(code, 0) << log;
    EXPECT_NE(log.find("wrote"), std::string::npos) << log;
    const auto image = PngFile::Read(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 180);
    EXPECT_EQ(image->height, 320);
    // The middle of 180 by 320. The limits below are loose: they tell red from other colours
    // without fixing its exact shade.
    const glm::ivec4 centre = image->At(90, 160);
    EXPECT_GT(centre.x, 200) << "the red box sits in the middle";
    EXPECT_LT(centre.y, 60);
}

// stb's file writer never told a failed write: "wrote /dev/full" and exit 0.
TEST_F(ScreenshotCommandTest, APictureThatCannotBeWrittenFailsItsCommand) {
    const std::string data = "--data-dir '" + dir.string() + "' ";
    // The two targets fail at different moments: /dev/full opens but refuses the data as if the
    // disk were full, while a folder cannot be opened for writing at all.
    for (const std::string& target : {std::string("/dev/full"), dir.string()}) {
        std::string log;
        const int shot = RunProgram(
            data + "screenshot --scene RenderTest --width 32 --height 32 --out '" + target + "'",
            &log);
        if (log.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
            GTEST_SKIP() << "no GL context here: " << log;
        EXPECT_NE(shot, 0) << target << log;
        EXPECT_EQ(log.find("wrote"), std::string::npos) << target << log;
        EXPECT_NE(log.find("cannot write the picture '" + target + "'"), std::string::npos) << log;
        // The report's plot must fail in the same words as the screenshot. The log now holds only
        // this second run, so the message found below cannot be left over from the first.
        const int report = RunProgram(
            data + "levels report --stages 1 --seeds 1 --jobs 1 --plot '" + target + "'", &log);
        EXPECT_NE(report, 0) << target << log;
        EXPECT_NE(log.find("cannot write the picture '" + target + "'"), std::string::npos) << log;
    }
}

// There is no skip for a missing GL context: the scene name must be refused by name on any
// machine.
TEST_F(ScreenshotCommandTest, AnUnknownSceneIsNamedAndNothingIsWritten) {
    const std::string out = (dir / "none.png").string();
    std::string log;
    const int code = RunProgram(
        "--data-dir '" + dir.string() + "' screenshot --scene NoSuchScene --out '" + out + "'",
        &log);
    EXPECT_NE(code, 0);
    EXPECT_NE(log.find("NoSuchScene"), std::string::npos) << log;
    EXPECT_NE(log.find("RenderTest"), std::string::npos) << "the known scenes are listed";
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ScreenshotCommandTest, AnUnwritablePathFailsWithAMessage) {
    std::string log;
    // The folder "missing" is never created, so the picture has nowhere to go; the command must
    // report that and not make the folder.
    const int code = RunProgram("--data-dir '" + dir.string() +
                                    "' screenshot --scene RenderTest --width 32 --height 32 "
                                    "--out '" +
                                    (dir / "missing" / "x.png").string() + "'",
                                &log);
    if (log.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
        GTEST_SKIP() << "no GL context here: " << log;
    EXPECT_NE(code, 0);
    EXPECT_NE(log.find("cannot write"), std::string::npos) << log;
}

TEST(PlayCommandTest, WithoutADisplayItSaysSoInOneLineAndNamesTheHeadlessCommands) {
    const test::BinaryRun run = test::RunGameBinary(SHIELDCLIMB_BINARY, std::vector<std::string>{},
                                                    {{"DISPLAY", std::nullopt},
                                                     {"WAYLAND_DISPLAY", std::nullopt},
                                                     {"SDL_VIDEODRIVER", std::nullopt}});
    const std::string text = run.All();
    EXPECT_NE(run.exitCode, 0);
    // Counts line ends, so the message must be a single line closed by a newline; without the
    // newline the count would be 0.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    for (const char* hint : {"shieldclimb sim", "shieldclimb screenshot", "levels check"})
        EXPECT_NE(text.find(hint), std::string::npos) << text;
}

}  // namespace
}  // namespace sc
