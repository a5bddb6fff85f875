/*
 * Runs the built game binary as a child process on a scratch data folder and judges it from
 * outside: by its exit code, its error lines, its JSON result and what it leaves on disk. A test
 * often fills the folder through Prefs in its own process, closes it, starts the child through Sim
 * and opens Prefs again to read what was stored. That order matters, because a folder still open
 * here looks to the child like one in use by another copy of the game. Exit code 2 stands for a
 * refused option and 3 for a run that saved nothing.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/game_mgr.h"
#include "engine/platform/prefs.h"
#include "occupy/occupy_manager.h"
#include "tests/support/binary_run.h"
#include "tests/support/file_size_limit.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;

// Gives each test an empty data folder and a way to start the game on it. The folder's name holds
// the process id and the test's name, so tests running side by side do not share a store.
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
        // Closes the store before its files are deleted. Tests that end with Prefs open, or leave
        // early through a failed ASSERT, rely on this; it also runs after tests that closed the
        // store themselves.
        Prefs::Close();
        fs::remove_all(dir);
    }
    // Puts the scratch folder and the built assets in front of the arguments, ahead of the
    // subcommand, unless the test names its own. Sim({"sim", "--json"}) runs as --data-dir <dir>
    // --assets-dir <assets> sim --json. Only the exact words are looked for, so a test must pass
    // an option and its value as two arguments.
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

// One refused command line. The label only marks the failure message, and named is searched as a
// plain substring of the error line, so it can be an option, a value or part of the reason.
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
    // What the parser itself refuses exits 2 as well, never with its own codes (109, 104).
    {"unknown_option", {"sim", "--bogus"}, "--bogus"},
    {"stage_not_a_number", {"sim", "--stage", "abc"}, "--stage"},
    {"stage_zero", {"sim", "--stage", "0"}, "--stage"},
    {"stage_negative", {"sim", "--stage", "-5"}, "--stage"},
    {"stage_past_int", {"sim", "--stage", "4294967297"}, "--stage"},
    {"seed_negative", {"--seed", "-1", "sim"}, "--seed"},
    {"seed_nan", {"--seed", "nan", "sim"}, "--seed"},
    {"record_header_stage", {"sim", "--input", "{dir}/stage_past_int.txt"}, "4294967297"},
    {"record_header_seed", {"sim", "--input", "{dir}/seed_negative.txt"}, "seed"},
    {"record_into_a_folder", {"sim", "--record", "{dir}"}, "--record"},
    {"record_into_a_missing_folder", {"sim", "--record", "{dir}/none/run.txt"}, "--record"},
    {"play_never_quits", {"play", "--quit-after", "nan"}, "--quit-after"},
    {"play_stage_zero", {"play", "--stage", "0"}, "--stage"},
    {"screenshot_time_nan",
     {"screenshot", "--scene", "Stage", "--out", "{dir}/x.png", "--time", "nan"},
     "--time"},
    {"screenshot_climb_inf",
     {"screenshot", "--scene", "Stage", "--out", "{dir}/x.png", "--climb", "inf"},
     "--climb"},
    {"screenshot_width_float",
     {"screenshot", "--scene", "Stage", "--out", "{dir}/x.png", "--width", "1e9"},
     "--width"},
    {"castle_level_past_ten",
     {"screenshot", "--scene", "Occupy", "--out", "{dir}/x.png", "--castle-levels", "3,99"},
     "'99'"},
    {"castle_in_the_coming_soon_slot",
     {"screenshot", "--scene", "Occupy", "--out", "{dir}/x.png", "--castle-levels", "3,2,2,1,1"},
     "slot 4 is the castle still to come"},
    {"land_level_zero",
     {"screenshot", "--scene", "Occupy", "--out", "{dir}/x.png", "--land-levels", "0"},
     "'0'"},
    {"prove_rate_above_one", {"levels", "prove", "--min-rate", "2"}, "--min-rate"},
    {"prove_rate_nan", {"levels", "prove", "--min-rate", "nan"}, "--min-rate"},
    {"prove_rate_negative", {"levels", "prove", "--min-rate", "-1"}, "--min-rate"},
    {"prove_no_seeds", {"levels", "prove", "--seeds", "0"}, "--seeds"},
    {"report_stages_huge", {"levels", "report", "--stages", "99999999"}, "--stages"},
    {"report_jobs_huge", {"levels", "report", "--jobs", "1000"}, "--jobs"},
    {"stage_info_zero", {"stage-info", "0"}, "stage"},
    {"stage_info_huge", {"stage-info", "4294967297"}, "stage"},
    {"occupy_unknown", {"occupy", "status", "--bogus"}, "--bogus"},
};

// {dir} in an argument stands for the test's own folder.
std::vector<std::string> InFolder(std::vector<std::string> arguments, const fs::path& dir) {
    // Works on its own copy, so the shared table keeps its placeholders. Only the first {dir} of
    // an argument is replaced, and 5 is its length: with /tmp/d as the folder,
    // "{dir}/none/run.txt" becomes "/tmp/d/none/run.txt".
    for (std::string& argument : arguments)
        if (const std::size_t at = argument.find("{dir}"); at != std::string::npos)
            argument.replace(at, 5, dir.string());
    return arguments;
}

TEST_F(SimCommandTest, ABadOptionIsOneLineAndExitCodeTwo) {
    // A player's folder, with its preference key: a preview's copy of it makes no new one.
    Prefs::Open(dir);
    // Must come before the children start: a folder held by this process would bring in the
    // complaint about another copy and hide the one under test.
    Prefs::Close();
    // 4294967297 is 2^32 + 1, which cut down to 32 bits would be 1, a valid stage. The header
    // therefore has to be range-checked before it is narrowed. Each temporary stream closes at the
    // end of its statement, so the script is on disk before a child reads it.
    std::ofstream(dir / "stage_past_int.txt")
        << "# seed 1\n# stage 4294967297\n0.5 keydown space\n";
    std::ofstream(dir / "seed_negative.txt") << "# seed -1\n# stage 2\n0.5 keydown space\n";
    for (const BadOption& bad : kBadOptions) {
        const BinaryRun run = Sim(InFolder(bad.arguments, dir));
        EXPECT_EQ(run.exitCode, 2) << bad.label << ": " << run.err;
        const auto lines = run.ErrLines();
        // An ASSERT, because lines[0] below needs a line to exist. It ends the whole test, so the
        // entries after a failing one are not tried.
        ASSERT_EQ(lines.size(), 1u) << bad.label << ": " << run.err;
        EXPECT_NE(lines[0].find(bad.named), std::string::npos) << bad.label << ": " << lines[0];
        EXPECT_TRUE(run.out.empty()) << bad.label << " printed a result: " << run.out;
    }
}

// A record that cannot be written fails the command with a line saying why, after the run.
TEST_F(SimCommandTest, ARecordThatCannotBeWrittenFailsTheCommand) {
    // /dev/full opens like a normal file but refuses each write with "no space left", so the
    // failure shows up in writing the record and not in checking the option. One second of play
    // keeps the run short.
    const BinaryRun run = Sim({"sim", "--max-seconds", "1", "--record", "/dev/full"});
    EXPECT_NE(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("--record /dev/full could not be written: No space left on device"),
              std::string::npos)
        << run.err;
}

// Assets without levels would build a tower of no sections that "clears" at once.
TEST_F(SimCommandTest, AssetsWithoutLevelsPlayNoStage) {
    const fs::path empty = dir / "empty-assets";
    fs::create_directories(empty);
    // Both folders exist, so the check for a missing assets folder does not catch them; the lack
    // of sections has to be noticed when the level is loaded.
    for (const fs::path& assets : {empty, fs::path("/etc")}) {
        const BinaryRun run = Sim({"--assets-dir", assets.string(), "sim", "--json"});
        EXPECT_NE(run.exitCode, 0) << assets << run.err;
        EXPECT_NE(run.err.find("has no sections"), std::string::npos) << assets << run.err;
    }
    Prefs::Open(dir);
    // The default of 1 is returned when the key is absent, so this holds for a folder that was
    // never written. Both runs used the same folder, so one look after the loop covers them.
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey, 1), 1) << "no stage was cleared";
}

// This test process stands for a copy of the game that is already running on the folder.
TEST_F(SimCommandTest, ASecondCopyOnTheFolderPlaysFromTheStoreButSaysItSavedNothing) {
    // Left open on purpose while the first child runs; this is what makes that child the second
    // copy.
    Prefs::Open(dir);
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kStageKey, 3));
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kCoinKey, 100));
    const BinaryRun second = Sim({"sim", "--input", "bot", "--json"});
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_NE(second.err.find("another copy"), std::string::npos) << second.err;
    // With exceptions turned off, broken JSON gives a discarded value that is no object, so the
    // ASSERT below fails with the output printed instead of the parser throwing.
    const auto result = nlohmann::json::parse(second.out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << second.out;
    EXPECT_EQ(result["saved"], false);
    EXPECT_EQ(result["stage"], 3) << "the stored stage, not stage 1";
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 3);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 100);
    // Lets go of the folder, so the same command now runs as the only copy and is expected to
    // save.
    Prefs::Close();

    const BinaryRun alone = Sim({"sim", "--input", "bot", "--json"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    const auto saved = nlohmann::json::parse(alone.out, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << alone.out;
    EXPECT_EQ(saved["saved"], true);
    // The stage and coins checked below follow only from a clear: stage 3 moves on to 4, and the
    // reward is added to the 100 coins stored above.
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
    // Without a GL context no picture can be drawn, which says nothing about the store, so the
    // test is skipped rather than failed.
    if (shot.err.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
        GTEST_SKIP() << "no GL context here";
    Prefs::Open(dir);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 2) << shot.err;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContent(const fs::path& dir) {
    // Keyed by path relative to the folder, so comparing two of these maps shows a file added,
    // removed or changed by a single byte. Directories are not recorded, so a new empty one would
    // go unnoticed.
    std::map<std::string, std::string> content;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        content[fs::relative(entry.path(), dir).string()] = bytes.str();
    }
    return content;
}

// What the issue saw: a preview's options (coins, castle levels, tax timers) and the scenes'
// own writes (the editor's sample level, the occupy map's timers) went to the player's folder.
TEST_F(SimCommandTest, EveryPreviewLeavesAFolderWithProgressAsItWas) {
    Prefs::Open(dir);
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kStageKey, 2));
    ASSERT_TRUE(Prefs::Secure().SetInt(GameMgr::kCoinKey, 500));
    ASSERT_TRUE(Prefs::Secure().SetInt(OccupyManager::CastleLevelKey(0), 2));
    ASSERT_TRUE(Prefs::Secure().SetInt(OccupyManager::CastleLandLevelKey(0), 2));
    ASSERT_TRUE(Prefs::Secure().SetInt(OccupyManager::kPopulationKey, 120));
    ASSERT_TRUE(Prefs::Secure().SetString("TIMER_TAX_0", "2026/05/01 10:00:00"));
    Prefs::Close();
    // Taken after the store is closed, so that closing it cannot change the files between this
    // picture of the folder and the later ones.
    const std::map<std::string, std::string> before = FolderContent(dir);
    const std::string out =
        (fs::temp_directory_path() / ("sc_preview_" + std::to_string(::getpid()) + ".png"))
            .string();
    // Each entry starts with --scene and its name, which the messages below rely on through
    // preview[1]. Many options differ from what is stored, such as 0 or 123456 coins against 500,
    // so a write that reached the player's folder would change its bytes.
    const std::vector<std::vector<std::string>> previews = {
        {"--scene", "Master", "--coins", "0"},
        {"--scene", "Occupy", "--coins", "0", "--castle-levels", "0"},
        {"--scene", "Occupy", "--coins", "123456", "--castle-levels", "5,5,5", "--tax-age", "999"},
        {"--scene", "Occupy", "--panel", "UPGRADE", "--slot", "0"},
        {"--scene", "Master", "--panel", "ROULETTE"},
        {"--scene", "Stage", "--stage", "5"},
        {"--scene", "Level", "--stage", "3"},
        {"--scene", "MapTool", "--panel", "SAVE"},
    };
    // The scratch copies go where the program is told temporary files go, and go again.
    const fs::path temp = dir.string() + "-tmp";
    // Lies beside the data folder and not in it, as does the picture, since anything new inside
    // would itself count as a change.
    fs::create_directories(temp);
    for (const auto& preview : previews) {
        std::vector<std::string> arguments = {"screenshot", "--width", "90", "--height",
                                              "160",        "--out",   out};
        arguments.insert(arguments.end(), preview.begin(), preview.end());
        // The GL driver a picture loads keeps what no suppression can name (as for the render
        // tests): the sanitizer build checks this run's memory, not its leaks.
        const BinaryRun shot =
            Sim(arguments,
                {{"TMPDIR", temp.string()}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
        if (shot.err.find("OpenGL 3.3 or GLES 3.0") != std::string::npos)
            GTEST_SKIP() << "no GL context here";
        EXPECT_EQ(shot.exitCode, 0) << preview[1] << ": " << shot.err;
        // The size check is for an entry of a scene alone; otherwise the first option is added, as
        // in "Occupy --panel".
        const std::string named = preview[1] + " " + (preview.size() > 2 ? preview[2] : "");
        EXPECT_EQ(FolderContent(dir), before) << "changed by the preview of " << named;
        EXPECT_TRUE(fs::is_empty(temp)) << "a scratch copy was left by the preview of " << named;
        // Emptied after each preview, so that one preview's leftovers are not blamed on the next.
        fs::remove_all(temp);
        fs::create_directories(temp);
    }
    fs::remove_all(temp);
    fs::remove(out);
}

// Three runs on one folder: the first creates the databases, the second starts when no file can
// grow, the third has room again. The middle one must neither take the failed writes for a damaged
// database nor leave files behind, and the last must carry on with the same store.
TEST_F(SimCommandTest, AFullDiskAtStartIsNotABrokenDatabase) {
    const BinaryRun first = Sim({"sim", "--input", "bot"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(fs::exists(dir / "analytics.sqlite3"));
    const std::map<std::string, std::string> before = FolderContent(dir);
    // Declared outside the block so the result outlives the limit, which ends with the block and
    // so does not reach the last run.
    BinaryRun full;
    {
        const test::FileSizeLimit noRoomLeft(0);  // no file can grow
        full = Sim({"sim", "--input", "bot", "--json"});
    }
    EXPECT_EQ(full.exitCode, 3) << "said it saved nothing: " << full.err;
    EXPECT_EQ(full.err.find("moved it to"), std::string::npos) << full.err;
    EXPECT_EQ(FolderContent(dir), before)
        << "nothing moved aside, no log or shared memory left beside a database";
    const BinaryRun again = Sim({"sim", "--input", "bot", "--json"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    const auto result = nlohmann::json::parse(again.out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << again.out;
    EXPECT_EQ(result["events_saved"], true) << "the analytics store is the same one";
}

// A headless run starts in milliseconds only while it loads nothing a window, GL, a sound
// device or the network pull needs; the dynamic loader names every library it opens, those
// opened later by hand included.
TEST_F(SimCommandTest, HeadlessCommandsLoadNoWindowGlSoundOrNetworkLibrary) {
    // Searched as prefixes after "file=", so "libGL" also matches libGLX and "libSDL2" its
    // companion libraries such as libSDL2_image.
    const char* const kWindowOnly[] = {"libSDL2",  "libGL",         "libEGL",
                                       "libepoxy", "libfontconfig", "libasound",
                                       "libpulse", "libcurl",       "libgnutls"};
    const std::vector<std::vector<std::string>> commands = {
        {"--version"}, {"stage-info", "3"}, {"sim", "--stage", "1", "--input", "bot"}};
    for (const auto& command : commands) {
        // LD_DEBUG=files makes the glibc loader write a line to the error stream for each library
        // it handles.
        const BinaryRun traced = Sim(command, {{"LD_DEBUG", "files"}});
        ASSERT_EQ(traced.exitCode, 0) << command.front();
        // Proves that the trace is really there; without it the checks below would pass on an
        // empty text.
        ASSERT_NE(traced.err.find("file=libstdc++"), std::string::npos) << "the loader's trace";
        for (const char* library : kWindowOnly)
            EXPECT_EQ(traced.err.find(std::string("file=") + library), std::string::npos)
                << command.front() << " loaded " << library;
    }
}

}  // namespace
}  // namespace sc
