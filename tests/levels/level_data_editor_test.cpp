/*
 * Drives LevelDataMgr the way the level editor does: a level is built in the store, saved as text
 * under Tolvek/Stages in the fixture's data folder, and loaded back. Most tests keep a copy of the
 * edited level or of the saved text and compare it afterwards, because a refused save must leave
 * the old file alone and a refused load must leave the edited level alone. The log is checked as
 * well, since it carries the reason for a refusal. The last test follows a loaded level to a
 * receiver in the map tool scene.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/scene.h"
#include "tests/support/case_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {

namespace {

class LevelDataEditorTest : public LevelDataFixture {
  protected:
    // The catalogue is in place but the Tolvek folder is not: tests that put files there by hand
    // create it or save a level first.
    void SetUp() override {
        LevelDataFixture::SetUp();
        WriteStandardCatalogue();
    }

    // Builds one finished level as the editor would.
    static void EditLevel(LevelDataMgr& store) {
        // Drops the level before, so a test can call this again and start from the same state.
        store.DeleteLevelData();
        store.InitOneLevelData();
        // The height equals the length of both lists and the foothold comes last, as the level
        // reader demands.
        store.SetTowerHeight(3);
        store.SetCastleCategoryList(
            {CASTLE_CATEGORY::SPEAR, CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::FOOTHOLD});
        store.SetLadderCategoryList(
            {LADDER_CATEGORY::NORMAL, LADDER_CATEGORY::MOVE, LADDER_CATEGORY::NORMAL});
        // The enemy comes before its pattern: with no enemy to hold it, SetEnemyFirePattern only
        // logs.
        store.AddEnemyData(EnemyData{ENEMY_CATEGORY::CANNON, {}});
        store.SetEnemyFirePattern({1.5f, 0.75f, 2.0f});
        // Replaces the 0.75 at index 1, so the pattern ends as 1.5, 0.6, 2.0.
        store.ChangePatternFireTime(1, 0.6f);
    }

    // Spelled out here and not asked of the store, so a save that lands in another folder is
    // noticed.
    std::string StagesPath(const std::string& file) const {
        return (dataDir / "Tolvek" / "Stages" / file).string();
    }
};

TEST_F(LevelDataEditorTest, SavedLevelLoadsBackWithTheExactLogLines) {
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    // A copy by value, since the store's own level is deleted before the load.
    const LevelData edited = *store.CurrentLevels().front();
    LogCapture log;
    store.SaveLevel("Stage_castle_01");
    // The text is compared letter by letter, so the spelling has to stay the one the store logs.
    EXPECT_TRUE(log.Contains("Succesfully saved level at <" + dataDir.string() +
                             "/Tolvek/Stages/Stage_castle_01.txt>"));
    ASSERT_TRUE(std::filesystem::exists(StagesPath("Stage_castle_01.txt")));

    store.DeleteLevelData();
    store.LoadLevel("Stage_castle_01");
    EXPECT_TRUE(log.Contains("Succesfully loaded level at <" + dataDir.string() +
                             "/Tolvek/Stages/Stage_castle_01.txt>"));
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(*store.CurrentLevels().front(), edited);
    // The loaded level does not take the file's name as its own; with a name set it would no
    // longer match the edited one.
    EXPECT_TRUE(store.CurrentLevels().front()->m_strName.empty());
    EXPECT_EQ(store.GetEnemyFirePattern(), (std::vector<float>{1.5f, 0.6f, 2.0f}));
}

// What the editor could not load again is not written: the file saved before stays.
std::string FileText(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LevelDataEditorTest, ASaveThatCannotBeWrittenWholeKeepsTheSaveBefore) {
    LevelDataMgr& store = StartStore();
    store.DeleteLevelData();
    store.InitOneLevelData();
    // The smallest level, a lone foothold, so that the level edited next needs a longer file.
    store.SetTowerHeight(1);
    store.SetCastleCategoryList({CASTLE_CATEGORY::FOOTHOLD});
    store.SetLadderCategoryList({LADDER_CATEGORY::NORMAL});
    ASSERT_TRUE(store.SaveLevel("Stage_kept"));
    const std::string saved = FileText(StagesPath("Stage_kept.txt"));
    EditLevel(store);  // a bigger level than the one saved
    LogCapture log;
    {
        // Eight bytes above the old size: the first save would still fit, the bigger level does
        // not, so the write breaks off partway. The limit ends with this block, before the save
        // that has to succeed.
        const FileSizeLimit full(saved.size() + 8);
        EXPECT_FALSE(store.SaveLevel("Stage_kept"));
    }
    EXPECT_EQ(FileText(StagesPath("Stage_kept.txt")), saved);
    EXPECT_TRUE(log.Contains("the save before is kept"));
    // A failed save has to clear away its temporary file too, or the editor's folder would fill
    // with them.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "Tolvek" / "Stages"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "left behind: " << entry.path();
    // The same level saves once the limit is gone, which shows that the lack of room was the cause
    // and not the level.
    ASSERT_TRUE(store.SaveLevel("Stage_kept")) << "with room again";
    EXPECT_NE(FileText(StagesPath("Stage_kept.txt")), saved);
}

TEST_F(LevelDataEditorTest, ALevelThatWouldNotLoadBackIsNotSaved) {
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    ASSERT_TRUE(store.SaveLevel("Stage_kept"));
    const std::string saved = [&] {
        std::ifstream in(StagesPath("Stage_kept.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Case {
        const char* label;
        void (*edit)(LevelDataMgr&);
    };
    // A wind-up of 1e-30 is above zero, so comparing the value in memory with zero would not catch
    // it. The second case is one floor past the limit.
    for (const Case& c :
         {Case{"a wind-up of no time", [](LevelDataMgr& s) { s.ChangePatternFireTime(0, 1e-30f); }},
          Case{"a tower past the limit",
               [](LevelDataMgr& s) { s.SetTowerHeight(LevelFile::kMaxTowerHeight + 1); }}}) {
        // Each case starts from a good level, so the wind-up of the first is not carried into the
        // second.
        EditLevel(store);
        c.edit(store);
        LogCapture log;
        EXPECT_FALSE(store.SaveLevel("Stage_kept")) << c.label;
        EXPECT_TRUE(log.Contains("it would not load back")) << c.label;
        std::ifstream in(StagesPath("Stage_kept.txt"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved) << c.label;
    }
}

TEST_F(LevelDataEditorTest, AnUnfinishedLevelSavesAndLoadsBack) {
    LevelDataMgr& store = StartStore();
    store.DeleteLevelData();
    store.InitOneLevelData();
    // Only the height is set, with no lists and no enemy: a draft in this state has to survive the
    // round trip.
    store.SetTowerHeight(6);
    store.SaveLevel("Stage_draft");
    // A new level replaces the draft before the load, so the height of 6 is not simply the edit
    // left in place.
    store.InitOneLevelData();
    store.LoadLevel("Stage_draft");
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(store.TowerHeight(), 6);
    EXPECT_FALSE(store.GetEnemyData());
}

// The fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LevelNameTest : public LevelDataEditorTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelNameTest, NamesThatAreNoPlainStageFileNameAreRefused) {
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    const LevelData edited = *store.CurrentLevels().front();
    const std::string name = GetParam();
    EXPECT_FALSE(LevelDataMgr::IsValidEditorLevelName(name));
    LogCapture log;
    store.SaveLevel(name);
    store.LoadLevel(name);
    // One line comes from the save and one from the load, so both have to check the name for
    // themselves.
    EXPECT_EQ(log.Count(name), 2) << "each refusal names the level";
    EXPECT_FALSE(log.Contains("Succesfully"));
    // A refusal has to come before any folder is made, not just before the file is opened.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Tolvek"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/Stage_escape.txt"));
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(*store.CurrentLevels().front(), edited);
}

INSTANTIATE_TEST_SUITE_P(Names, LevelNameTest,
                         ::testing::Values("castle_01", "", "../Stage_escape", "Stage_a/../../x",
                                           "/tmp/Stage_escape", "Stage_a/b", "Stage_a\\b",
                                           ".Stage_hidden", "Stage_..", "Stage_a b", "Stage_\n"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const auto p = info.param;
                             // gtest takes only letters, digits and underscores in these names, so
                             // slashes, dots and the newline have to be spelled out.
                             return std::string(SpelledName(p));
                         });

TEST(LevelNameRuleTest, AcceptsTheEditorsNames) {
    // The prefix may stand further in, as in MyStage_boss-2, and a single dot inside a name is
    // fine although Stage_.. is refused.
    for (const char* name : {"Stage_01", "Stage_normal_0007", "MyStage_boss-2", "Stage_v1.2"})
        EXPECT_TRUE(LevelDataMgr::IsValidEditorLevelName(name)) << name;
}

TEST_F(LevelDataEditorTest, AMissingOrBrokenFileKeepsTheEditedLevel) {
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    const LevelData edited = *store.CurrentLevels().front();
    std::filesystem::create_directories(dataDir / "Tolvek" / "Stages");
    // This parses as JSON but gives the height as a string, so the refusal must come from the
    // field check and not from the parser.
    std::ofstream(StagesPath("Stage_broken.txt")) << "{\"iTowerHeight\": \"tall\"}";
    LogCapture log;
    store.LoadLevel("Stage_absent");
    store.LoadLevel("Stage_broken");
    EXPECT_TRUE(log.Contains("Stage_absent.txt>: the file could not be read"));
    EXPECT_TRUE(log.Contains("Stage_broken.txt>: \"iTowerHeight\" must be an integer"));
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(*store.CurrentLevels().front(), edited);
}

// The editor's save never writes through a link: not over the file a linked Stage_x.txt
// points at, not into the folder a linked Stages/ points at.
TEST_F(LevelDataEditorTest, SavingThroughALinkIsRefusedAndTheOutsideFileKept) {
    namespace fs = std::filesystem;
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    const fs::path outside = dataDir / "outside.txt";
    std::ofstream(outside) << "someone else's file";
    fs::create_directories(dataDir / "Tolvek" / "Stages");
    // The link's name is a valid level name, so only a look at the file itself can refuse it.
    fs::create_symlink(outside, StagesPath("Stage_linked.txt"));
    LogCapture log;
    EXPECT_FALSE(store.SaveLevel("Stage_linked"));
    EXPECT_TRUE(log.Contains("Stage_linked.txt is a link"));

    const fs::path elsewhere = dataDir / "elsewhere";
    fs::create_directories(elsewhere);
    // The real folder has to go before a link can take its name. remove_all deletes the link
    // inside it, not the file it points at.
    fs::remove_all(dataDir / "Tolvek" / "Stages");
    fs::create_symlink(elsewhere, dataDir / "Tolvek" / "Stages");
    EXPECT_FALSE(store.SaveLevel("Stage_into_link"));
    EXPECT_TRUE(log.Contains("Stages is a link"));
    // Not even a temporary file may land in the linked folder.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

// The editor's load reads only a plain file of its own folder, and never waits on a pipe.
TEST_F(LevelDataEditorTest, LoadingAPipeALinkOrAFolderKeepsTheEditedLevel) {
    namespace fs = std::filesystem;
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    const LevelData edited = *store.CurrentLevels().front();
    // This save also creates the folder that the pipe and the links below are put in.
    store.SaveLevel("Stage_real");
    // Opening a pipe that has no writer normally blocks, so a load that does not check the file
    // type first would hang the test here.
    ASSERT_EQ(::mkfifo(StagesPath("Stage_pipe.txt").c_str(), 0600), 0);
    // /dev/zero never ends, so a load that followed this link would keep reading.
    fs::create_symlink("/dev/zero", StagesPath("Stage_zero.txt"));
    // The target is a good level in the same folder, so the link alone is the reason to refuse it.
    fs::create_symlink(StagesPath("Stage_real.txt"), StagesPath("Stage_link.txt"));
    fs::create_directories(StagesPath("Stage_folder.txt"));
    LogCapture log;
    for (const char* name : {"Stage_pipe", "Stage_zero", "Stage_link", "Stage_folder"}) {
        // Puts the edited level back before each name, so damage from one load cannot hide behind
        // the next.
        store.DeleteLevelData();
        store.InitOneLevelData();
        *store.CurrentLevels().front() = edited;
        EXPECT_FALSE(store.LoadLevel(name)) << name;
        EXPECT_TRUE(log.Contains(std::string(name) + ".txt>: the file could not be read: it "))
            << name;
        EXPECT_EQ(*store.CurrentLevels().front(), edited) << name;
    }
    EXPECT_TRUE(log.Contains("Stage_link.txt>: the file could not be read: it is a symbolic link"));
}

TEST_F(LevelDataEditorTest, TheLevelListSkipsMetaFilesAndMatchesWholeNames) {
    LevelDataMgr& store = StartStore();
    // With no Stages folder yet, the list is empty and the call does no harm.
    store.LoadLevelList();
    EXPECT_TRUE(store.LevelNames().empty());
    EXPECT_FALSE(store.CheckFileExist("Stage_"));
    const auto folder = dataDir / "Tolvek" / "Stages";
    std::filesystem::create_directories(folder / "Stage_subfolder");
    // Stage_b is created first but must be listed second, so the order cannot simply be that of
    // creation.
    for (const char* file : {"Stage_b.txt", "Stage_a.txt", "Stage_a.txt.meta"})
        std::ofstream(folder / file) << "{}";
    // The list has to be loaded again, as the files were added after the first call.
    store.LoadLevelList();
    EXPECT_EQ(store.LevelNames(), (std::vector<std::string>{"Stage_a.txt", "Stage_b.txt"}));
    EXPECT_TRUE(store.CheckFileExist("Stage_a"));
    EXPECT_TRUE(store.CheckFileExist("Stage_b.txt"));
    // Pieces of listed names must not match, and the meta file does not count although it is on
    // disk.
    for (const char* part : {"age_b", "Stage_", "Stage", "Stage_c", "Stage_a.txt.meta"})
        EXPECT_FALSE(store.CheckFileExist(part)) << part;
}

TEST_F(LevelDataEditorTest, EditorOperationsWithoutALevelAreLoggedAndHarmless) {
    LevelDataMgr& store = StartStore();
    store.DeleteLevelData();
    LogCapture log;
    // None of these calls has a level to work on, so the getters below must still answer with 0,
    // no enemy and an empty pattern.
    store.SetTowerHeight(4);
    store.AddEnemyData(EnemyData{});
    store.SetEnemyFirePattern({1.0f});
    store.ChangePatternFireTime(0, 1.0f);
    store.SaveLevel("Stage_nothing");
    EXPECT_EQ(store.TowerHeight(), 0);
    EXPECT_FALSE(store.GetEnemyData());
    EXPECT_TRUE(store.GetEnemyFirePattern().empty());
    EXPECT_TRUE(log.Contains("SaveLevel: there is no level being edited"));
    EXPECT_FALSE(std::filesystem::exists(StagesPath("Stage_nothing.txt")));

    // From here there is a level, and the gaps lie deeper: first no enemy, then index 3 in a
    // pattern of one entry.
    store.InitOneLevelData();
    store.SetEnemyFirePattern({1.0f});
    EXPECT_TRUE(log.Contains("SetEnemyFirePattern: the edited level has no enemy"));
    store.AddEnemyData(EnemyData{ENEMY_CATEGORY::BULKY, {1.0f}});
    store.ChangePatternFireTime(3, 2.0f);
    EXPECT_TRUE(log.Contains("no pattern entry 3"));
    store.RemoveEnemyData();
    EXPECT_FALSE(store.GetEnemyData());
}

// Takes the place of the map tool's canvas: it keeps the last level sent to it and counts the
// messages, so a second delivery would be noticed.
class LoadedLevelReceiver : public Component {
  public:
    void Awake() override {
        RegisterMessage("SetupLoadedLevel", [this](const MessageArg& arg) {
            received = arg.Get<LevelDataMgr::LoadedLevel>();
            ++calls;
        });
    }
    LevelDataMgr::LoadedLevel received;
    int calls = 0;
};

TEST_F(LevelDataEditorTest, LoadingInTheMapToolSetsTheEditorUp) {
    LevelDataMgr& store = StartStore();
    EditLevel(store);
    store.SaveLevel("Stage_tool");
    // The receiver is created by the scene itself, so it is there only once the scene has loaded.
    engine->Scenes().Register("MapTool", 4, [](Scene&) {
        GameObject::Create("MapToolCanvas")->AddComponent<LoadedLevelReceiver>();
    });
    engine->Scenes().LoadScene("MapTool");
    engine->Tick(0.02f);
    // Looked up after the tick and before LoadLevel, since the message has to find a receiver that
    // has already registered in Awake.
    auto* receiver = GameObject::Find("MapToolCanvas")->GetComponent<LoadedLevelReceiver>();
    store.LoadLevel("Stage_tool");
    ASSERT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->received.iTowerHeight, 3);
    ASSERT_TRUE(receiver->received.enemy);
    EXPECT_EQ(receiver->received.enemy->m_category, ENEMY_CATEGORY::CANNON);
}

}  // namespace

}  // namespace sc::test
