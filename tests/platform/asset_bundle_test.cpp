/*
 * Packs real zip archives with the shell's zip command in a temporary folder, loads them, and
 * checks names, texts, lifetime, refusals and memory. MakeBundle does the round for ordinary
 * archives: write the files, zip them, return the path. The broken, linked and empty archives are
 * made by hand in their tests. Where the log matters, LogCapture is created before the load it
 * watches, since refused archives and entries are reported there. The last test reads bundles made
 * by the build, so those must exist first.
 */
#include "engine/platform/asset_bundle.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before zip reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Zips the files of `dir` (paths relative to it) into `zip`.
void Zip(const fs::path& dir, const fs::path& zip, const std::string& files) {
    const std::string command =
        "cd '" + dir.string() + "' && zip -q -r '" + zip.string() + "' " + files;
    // A fatal assertion works only in a function returning void, so this cannot sit in MakeBundle,
    // which returns a path.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class AssetBundleTest : public ::testing::Test {
  protected:
    fs::path MakeBundle(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
        // Each bundle name has its own source folder, so bundles of one test do not mix: "a" gives
        // src-a and a.zip.
        const fs::path src = dir_.Path() / ("src-" + name);
        std::string files;
        for (const auto& [entry, text] : entries) {
            WriteFile(src / entry, text);
            files += " '" + entry + "'";
        }
        const fs::path zip = dir_.Path() / (name + ".zip");
        Zip(src, zip, files);
        return zip;
    }
    test::TempFolder dir_;
};

TEST_F(AssetBundleTest, ListsAssetsByNameWithoutExtensionAndReadsThem) {
    const fs::path zip = MakeBundle("stage_normal", {{"Stage_normal_0002", "{\"iTowerHeight\":3}"},
                                                     {"Stage_normal_0001", "first"},
                                                     {"notes.txt", "a note"},
                                                     {"deeper/inner.json", "inside"}});
    AssetBundle bundle = AssetBundle::LoadFromFile(zip);
    ASSERT_TRUE(bundle.IsLoaded());
    // Sorted with capitals before small letters, whatever order the files were packed in; folder
    // and extension are dropped, so deeper/inner.json becomes inner.
    EXPECT_EQ(
        bundle.AssetNames(),
        (std::vector<std::string>{"Stage_normal_0001", "Stage_normal_0002", "inner", "notes"}));
    EXPECT_EQ(bundle.AssetCount(), 4);
    EXPECT_EQ(bundle.LoadText("Stage_normal_0002"), "{\"iTowerHeight\":3}");
    EXPECT_EQ(bundle.LoadText("notes"), "a note");
    EXPECT_EQ(bundle.LoadText("inner"), "inside");
    EXPECT_FALSE(bundle.LoadText("notes.txt"));
    EXPECT_FALSE(bundle.LoadText("Stage_normal_0003"));
}

TEST_F(AssetBundleTest, BundlesWithTheSameNamesKeepTheirOwnTexts) {
    const fs::path a = MakeBundle("a", {{"Stage_tuto_0001", "from a"}});
    const fs::path b = MakeBundle("b", {{"Stage_tuto_0001", "from b"}});
    // PhysFS has one search path for the whole process, so equal names from two archives, and even
    // one archive loaded twice, have to be kept apart by bundle.
    AssetBundle first = AssetBundle::LoadFromFile(a);
    AssetBundle second = AssetBundle::LoadFromFile(b);
    AssetBundle again = AssetBundle::LoadFromFile(a);
    EXPECT_EQ(first.LoadText("Stage_tuto_0001"), "from a");
    EXPECT_EQ(second.LoadText("Stage_tuto_0001"), "from b");
    first.Unload();
    EXPECT_FALSE(first.LoadText("Stage_tuto_0001"));
    EXPECT_EQ(again.LoadText("Stage_tuto_0001"), "from a") << "unloading one copy keeps the other";
    EXPECT_EQ(second.LoadText("Stage_tuto_0001"), "from b");
}

TEST_F(AssetBundleTest, TextsOutliveTheBundleAndMovesKeepItMounted) {
    const fs::path zip = MakeBundle("m", {{"Stage_hard_0001", "hard one"}});
    std::optional<std::string> kept;
    AssetBundle moved;
    {
        AssetBundle bundle = AssetBundle::LoadFromFile(zip);
        kept = bundle.LoadText("Stage_hard_0001");
        // bundle is destroyed at the closing brace; the mount must have passed to moved by then,
        // or the read below would find nothing.
        moved = std::move(bundle);
    }
    EXPECT_EQ(moved.LoadText("Stage_hard_0001"), "hard one");
    moved.Unload();
    EXPECT_EQ(kept, "hard one");
    EXPECT_EQ(moved.AssetCount(), 0);
}

TEST_F(AssetBundleTest, AMissingOrBrokenBundleIsLoggedWithItsPathAndIsEmpty) {
    const fs::path broken = dir_.Path() / "broken.zip";
    // Starts with the signature of a zip entry, so a look at the first bytes alone would accept
    // it.
    WriteFile(broken, "PK\x03\x04 this is not really a zip archive");
    const fs::path truncated = dir_.Path() / "truncated.zip";
    const fs::path good = MakeBundle("good", {{"Stage_normal_0001", std::string(5000, 'x')}});
    // A zip's end record, from which its entries are found, is the last thing in the file; the
    // first 100 bytes lack it.
    WriteFile(truncated, ReadFile(good).substr(0, 100));
    for (const fs::path& path : {dir_.Path() / "missing.zip", broken, truncated}) {
        // A new capture for each path keeps the message about one archive from passing for the
        // next one's.
        LogCapture log;
        AssetBundle bundle = AssetBundle::LoadFromFile(path);
        EXPECT_FALSE(bundle.IsLoaded()) << path;
        EXPECT_EQ(bundle.AssetCount(), 0) << path;
        EXPECT_FALSE(bundle.LoadText("Stage_normal_0001")) << path;
        EXPECT_TRUE(log.Contains(path.string())) << path;
    }
}

TEST_F(AssetBundleTest, AFolderInPlaceOfABundleIsLoggedLikeAMissingOne) {
    const fs::path folder = dir_.Path() / "stage_normal.zip";
    // On Linux a folder can be opened like a file and fails at the read, so a check of the opening
    // alone would miss it.
    fs::create_directories(folder);
    LogCapture log;
    AssetBundle bundle = AssetBundle::LoadFromFile(folder);
    EXPECT_FALSE(bundle.IsLoaded());
    EXPECT_TRUE(log.Contains(folder.string() + " could not be read: is a directory"));
}

// A zip bomb's entry and a maze of folders are refused; the plain entries beside them load.
TEST_F(AssetBundleTest, OversizedEntriesAndDeepFoldersAreIgnored) {
    std::string deep;
    // Two folders past the limit, while the large entry below is one byte past its own. Repeated
    // zeros pack small, so the limit has to look at the unpacked size, not at the archive's.
    for (int i = 0; i < AssetBundle::kMaxFolderDepth + 2; ++i) deep += "d/";
    const fs::path zip = MakeBundle(
        "hostile", {{"Stage_normal_0001", "fine"},
                    {"Stage_normal_0002", std::string(AssetBundle::kMaxEntryBytes + 1, '0')},
                    {deep + "Stage_normal_0003", "too deep"}});
    LogCapture log;
    AssetBundle bundle = AssetBundle::LoadFromFile(zip);
    ASSERT_TRUE(bundle.IsLoaded());
    EXPECT_EQ(bundle.AssetNames(), std::vector<std::string>{"Stage_normal_0001"});
    EXPECT_EQ(bundle.LoadText("Stage_normal_0001"), "fine");
    EXPECT_TRUE(log.Contains("larger than"));
    EXPECT_TRUE(log.Contains("nested more than"));
}

// A "../" name and links (out of the archive, and to an entry of it) are skipped one by one,
// each named in the log; the plain entries beside them still load.
TEST_F(AssetBundleTest, ParentNamedAndLinkEntriesAreSkippedAndTheRestKept) {
    const fs::path src = dir_.Path() / "src-links" / "inner";
    WriteFile(src / "Stage_tuto_0001", "one");
    WriteFile(src.parent_path() / "Stage_tuto_0002", "outside");
    WriteFile(src / "Stage_tuto_0003", "three");
    fs::create_symlink("/etc/passwd", src / "Stage_tuto_0004");
    fs::create_symlink("Stage_tuto_0001", src / "Stage_tuto_0005");
    const fs::path zip = dir_.Path() / "links.zip";
    // -y stores links as links; without it zip would pack the files they point to, as plain
    // entries.
    const std::string command = "cd '" + src.string() + "' && zip -q -y '" + zip.string() +
                                "' Stage_tuto_0001 ../Stage_tuto_0002 Stage_tuto_0003 "
                                "Stage_tuto_0004 Stage_tuto_0005";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    LogCapture log;
    AssetBundle bundle = AssetBundle::LoadFromFile(zip);
    ASSERT_TRUE(bundle.IsLoaded());
    EXPECT_EQ(bundle.AssetNames(),
              (std::vector<std::string>{"Stage_tuto_0001", "Stage_tuto_0003"}));
    EXPECT_EQ(bundle.LoadText("Stage_tuto_0003"), "three");
    // The parent-named entry is logged under '..', its folder part, not under Stage_tuto_0002.
    for (const char* skipped : {"'..'", "'Stage_tuto_0004'", "'Stage_tuto_0005'"})
        EXPECT_TRUE(log.Contains(std::string("entry ") + skipped + " is a link")) << skipped;
}

// Every load gives back what it took when its bundle is unloaded: the archive's buffer and
// PhysFS's stream over it once stayed for the rest of the run (about 130 bytes and the whole
// bundle per load), which ran the bundle fuzzer out of memory.
TEST_F(AssetBundleTest, LoadingAndUnloadingABundleKeepsNoMemory) {
    const fs::path zip = MakeBundle(
        "again", {{"Stage_normal_0001", std::string(4000, 'x')}, {"Stage_normal_0002", "two"}});
    const std::string bytes = ReadFile(zip);
    const auto loadOnce = [&] {
        AssetBundle bundle = AssetBundle::LoadFromMemory(bytes, zip);
        ASSERT_EQ(bundle.LoadText("Stage_normal_0002"), "two");
    };
    // The first load also pays for whatever is set up once and kept, so it runs before the
    // measuring starts.
    loadOnce();
    const std::size_t before = mallinfo2().uordblks;
    // Headers for two entries and the end record alone make the archive over 240 bytes, so 500
    // kept copies would take more than 120000 against the 65536 allowed.
    for (int i = 0; i < 500; ++i) loadOnce();
    // 500 kept buffers would be more than 500 * bytes.size(); allow for the allocator's slack.
    EXPECT_LT(mallinfo2().uordblks, before + 64 * 1024);
}

TEST_F(AssetBundleTest, AnArchiveWithoutEntriesIsAnEmptyBundle) {
    const fs::path empty = dir_.Path() / "empty.zip";
    // A lone end record, 4 bytes of signature and 18 zero bytes: a valid zip that lists no
    // entries, unlike the broken ones above.
    WriteFile(empty, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    LogCapture log;
    AssetBundle bundle = AssetBundle::LoadFromFile(empty);
    EXPECT_TRUE(bundle.IsLoaded());
    EXPECT_EQ(bundle.AssetCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// The build packs every level source of a kind into its bundle, named without ".json".
TEST(ShippedBundlesTest, HoldEveryLevelSourceOfTheirKind) {
    for (const std::string kind : {"tuto", "normal", "hard"}) {
        const fs::path sources = fs::path(SHIELDCLIMB_SOURCE_DIR) / "assets/levels" / kind;
        LogCapture log;
        AssetBundle bundle = AssetBundle::LoadFromFile(fs::path(SHIELDCLIMB_BUILD_ASSETS) /
                                                       "bundles" / ("stage_" + kind + ".zip"));
        EXPECT_TRUE(bundle.IsLoaded()) << kind;
        EXPECT_TRUE(log.Lines().empty()) << kind;
        int count = 0;
        for (const auto& e : fs::directory_iterator(sources)) {
            if (e.path().extension() != ".json") continue;
            ++count;
            EXPECT_EQ(bundle.LoadText(e.path().stem().string()), ReadFile(e.path())) << e.path();
        }
        // The loop shows that the sources are in the bundle; the count shows that the bundle holds
        // nothing besides.
        EXPECT_EQ(bundle.AssetCount(), count) << kind;
    }
}

}  // namespace
}  // namespace sc
