#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/platform/window_placement.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

struct Geometry {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// What one start of the window showed: its geometry at the start and after each key, and the
// driver's last word.
struct WindowRun {
    std::vector<Geometry> geometries;
    std::string exit;
    std::string log;
};

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool InsideTheScreen(const Geometry& g) {
    return g.x >= 0 && g.y >= 0 && g.x + g.width <= kScreenWidth && g.y + g.height <= kScreenHeight;
}

// The window under a virtual screen with no window manager (as on the machine the fault was
// found on), played with keys by tests/e2e/drive_window.sh.
class WindowFullscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"xvfb-run", "xdotool"})
            if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
                GTEST_SKIP() << tool << " is not installed";
        dir = fs::temp_directory_path() / ("sc_window_fullscreen_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    WindowRun Start(const std::string& keys) {
        const fs::path out = dir / "driver.txt";
        const fs::path log = dir / "log.txt";
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy "
            "xvfb-run -a -s '-screen 0 " +
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24' bash " +
            Quoted(fs::path(SHIELDCLIMB_SOURCE_DIR) / "tests/e2e/drive_window.sh") + " " +
            Quoted(SHIELDCLIMB_BINARY) + " " + Quoted(dir / "data") + " " + Quoted(log) + " " +
            keys + " > " + Quoted(out) + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(out);
        WindowRun run;
        std::istringstream lines(ReadAll(out));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            Geometry g;
            if (word == "geometry" && words >> g.width >> g.height >> g.x >> g.y)
                run.geometries.push_back(g);
            else if (word == "exit")
                std::getline(words, run.exit);
        }
        run.log = ReadAll(log);
        EXPECT_EQ(run.exit, " 0") << "the game did not quit cleanly:\n" << run.log;
        return run;
    }

    WindowPlacement Stored() {
        Prefs::Open(dir / "data");
        const WindowPlacement stored = WindowPlacement::Load(Prefs::Plain(), WindowPlacement{});
        const bool present = Prefs::Plain().HasKey(WindowPlacement::kPrefKey);
        Prefs::Close();
        EXPECT_TRUE(present) << "no window state stored";
        return stored;
    }
    void Store(const std::string& json) {
        Prefs::Open(dir / "data");
        Prefs::Plain().SetString(WindowPlacement::kPrefKey, json);
        Prefs::Close();
    }

    fs::path dir;
};

// F11 twice, quit, start again: what is stored is the window's own size and place, and the next
// start opens that window, wholly on the screen.
TEST_F(WindowFullscreenTest, AFullScreenRoundTripStoresAndReopensTheWindowedSize) {
    const WindowRun first = Start("F11 F11");
    ASSERT_EQ(first.geometries.size(), 3u) << first.log;
    const WindowPlacement stored = Stored();
    EXPECT_FALSE(stored.fullscreen);
    EXPECT_EQ(stored.size, glm::ivec2(540, 960));
    ASSERT_TRUE(stored.position.has_value());
    EXPECT_TRUE(
        InsideTheScreen({stored.size.x, stored.size.y, stored.position->x, stored.position->y}))
        << stored.ToJson();

    const WindowRun next = Start("");
    ASSERT_EQ(next.geometries.size(), 1u) << next.log;
    const Geometry& opened = next.geometries.front();
    EXPECT_EQ(opened.width, 540);
    EXPECT_EQ(opened.height, 960);
    EXPECT_EQ(opened.x, stored.position->x);
    EXPECT_EQ(opened.y, stored.position->y);
    EXPECT_EQ(Stored(), stored) << "the next start changed what it was given";
}

// The state an older build stored after a round trip (the screen's size as the window's, at the
// windowed place) and one hanging off the screen open as a window the player can see, and say so.
TEST_F(WindowFullscreenTest, AStoredGeometryThatDoesNotFitIsBroughtOntoTheScreen) {
    struct Case {
        const char* stored;
        Geometry expected;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"fullscreen":false,"height":1920,"width":1080,"x":270,"y":480})",
         {540, 960, 270, 480},
         "is the whole of display 0"},
        {R"({"display":0,"fullscreen":false,"height":800,"width":700,"x":900,"y":1500})",
         {700, 800, 380, 1120},
         "moving it to 380,1120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored);
        const WindowRun run = Start("");
        ASSERT_EQ(run.geometries.size(), 1u) << run.log;
        const Geometry& opened = run.geometries.front();
        EXPECT_EQ(opened.width, c.expected.width);
        EXPECT_EQ(opened.height, c.expected.height);
        EXPECT_EQ(opened.x, c.expected.x);
        EXPECT_EQ(opened.y, c.expected.y);
        EXPECT_TRUE(InsideTheScreen(opened));
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
    }
}

}  // namespace
}  // namespace sc
