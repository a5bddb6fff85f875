/*
 * Reads the source tree as text and fails when a quoted include points upwards in the layer order.
 * Two tables give each known folder a rank by its position; the include tests compare the rank of
 * the including folder with that of the header's folder and gather the offences in one string, so
 * a failure lists them together. An unknown folder ranks -1 and passes as a target, which is why
 * two more tests walk the directories and demand a place in the tables. The order of the table
 * entries is the rule itself: moving one changes what is allowed.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sc::test {

namespace {

namespace fs = std::filesystem;

// The game folders from the bottom up: a file may include its own folder, the engine and any
// folder below its own, never one above. docs/architecture.md draws the same line.
const std::vector<std::string> kLayerOrder = {
    "common", "services", "levels", "gameplay", "stage",    "editor",
    "occupy", "ui",       "flow",   "scenes",   "headless", "app",
};

// The engine's folders from the bottom up, one library each (cmake/Layers.cmake); physics and
// the window's code (render with platform/sdl) sit on top of the rest.
const std::vector<std::string> kEngineOrder = {
    "core",   "platform", "pool", "tween",    "audio",   "input",
    "camera", "anim",     "ui",   "graphics", "physics", "render",
};

// One include line as found; header is the text between the quotes, not resolved to a file.
struct Include {
    std::string file;  // relative to the source root
    int line = 0;
    std::string header;
};

// The path is fixed at build time, so the sources must still lie there when the test runs.
fs::path SourceRoot() {
    return fs::path(SHIELDCLIMB_SOURCE_DIR);
}

// Goes line by line without preprocessing, so an include inside an inactive #if counts too.
// Angle-bracket includes do not match, nor do lines that begin with a comment sign.
std::vector<Include> QuotedIncludesUnder(const std::string& folder) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    const fs::path root = SourceRoot();
    // The iterator throws when the folder does not exist, so a name in kLayerOrder without a
    // directory makes the test fail.
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, kInclude))
                found.push_back(
                    {fs::relative(entry.path(), root).generic_string(), line, match[1].str()});
        }
    }
    return found;
}

// "ui/menu.h" gives "ui". Without a slash find returns npos and the whole name comes back, which
// then has no rank.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// "engine/ui/text.h" -> "ui"; the SDL platform code belongs with the renderer.
std::string EngineFolderOf(const std::string& path) {
    const std::string inside = path.substr(path.find('/') + 1);
    if (inside.starts_with("platform/sdl/")) return "render";
    return inside.substr(0, inside.find('/'));
}

// "core" gives 0 and "render" 11; -1 means the folder is not in the table.
int EngineRankOf(const std::string& folder) {
    const auto it = std::find(kEngineOrder.begin(), kEngineOrder.end(), folder);
    return it == kEngineOrder.end() ? -1 : static_cast<int>(it - kEngineOrder.begin());
}

int RankOf(const std::string& folder) {
    const auto it = std::find(kLayerOrder.begin(), kLayerOrder.end(), folder);
    return it == kLayerOrder.end() ? -1 : static_cast<int>(it - kLayerOrder.begin());
}

std::string Describe(const Include& inc, const std::string& rule) {
    return inc.file + ":" + std::to_string(inc.line) + " includes \"" + inc.header + "\" (" + rule +
           ")\n";
}

}  // namespace

TEST(IncludeOrderTest, game_folders_include_only_their_own_folder_and_those_below) {
    std::string against;
    for (const std::string& folder : kLayerOrder) {
        for (const Include& inc : QuotedIncludesUnder(folder)) {
            const int target = RankOf(FolderOf(inc.header));
            // levels (2) including a stage header (4) is reported, while the reverse passes.
            // Headers of the engine, of other libraries, or named without a folder rank -1 and
            // pass here.
            if (target <= RankOf(folder)) continue;
            against += Describe(inc, folder + " sits below " + FolderOf(inc.header));
        }
    }
    EXPECT_EQ(against, "") << "includes that run against the layer order";
}

TEST(IncludeOrderTest, the_engine_includes_no_game_code) {
    std::string intoGame;
    // The first folder of the header decides. Both tables have a "ui", so the engine's own must be
    // written "engine/ui/..." or it is taken for the game's.
    for (const Include& inc : QuotedIncludesUnder("engine"))
        if (RankOf(FolderOf(inc.header)) >= 0)
            intoGame += Describe(inc, "the engine knows no game folder");
    EXPECT_EQ(intoGame, "");
}

TEST(IncludeOrderTest, engine_folders_include_only_their_own_folder_and_those_below) {
    std::string against;
    for (const Include& inc : QuotedIncludesUnder("engine")) {
        // EngineFolderOf drops the first folder whatever it is, so other headers must be left out
        // before it is called.
        if (!inc.header.starts_with("engine/")) continue;
        const std::string from = EngineFolderOf(inc.file);
        const std::string to = EngineFolderOf(inc.header);
        // A file in an unplaced folder ranks -1, so each include it has of a placed engine folder
        // is reported.
        if (EngineRankOf(to) <= EngineRankOf(from)) continue;
        against += Describe(inc, "engine/" + from + " sits below engine/" + to);
    }
    EXPECT_EQ(against, "") << "includes that run against the engine's order";
}

TEST(IncludeOrderTest, every_engine_folder_has_a_place_in_the_order) {
    std::string unplaced;
    // Only directories need a place; files lying directly in engine/ are passed over.
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "engine"))
        if (entry.is_directory() && EngineRankOf(entry.path().filename().string()) < 0)
            unplaced += entry.path().filename().string() + "\n";
    EXPECT_EQ(unplaced, "");
}

TEST(IncludeOrderTest, every_game_folder_with_sources_has_a_place_in_the_order) {
    // A new top-level folder of game code must be given its layer here.
    static const std::set<std::string> kNotGame = {"engine", "tests", "bench", "fuzz",     "tools",
                                                   "assets", "docs",  "cmake", "packaging"};
    std::string unplaced;
    for (const auto& entry : fs::directory_iterator(SourceRoot())) {
        const std::string name = entry.path().filename().string();
        // Build trees (build-release, build-asan, …) hold generated sources, not game code.
        const bool buildTree = fs::exists(entry.path() / "CMakeCache.txt");
        if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            buildTree || kNotGame.count(name) || RankOf(name) >= 0)
            continue;
        // One .cpp at any depth makes it a folder of game code; stopping there lists the folder
        // once. A folder with headers alone is not asked for a layer.
        for (const auto& file : fs::recursive_directory_iterator(entry.path()))
            if (file.path().extension() == ".cpp") {
                unplaced += name + "\n";
                break;
            }
    }
    EXPECT_EQ(unplaced, "");
}

}  // namespace sc::test
