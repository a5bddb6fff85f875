/*
 * Writes bundles of level documents, starts a LevelDataMgr on them and checks which levels it
 * holds, which it rejects and what it logs. The bundles have to be written before StartStore, and
 * without a read-ahead each is read when something first needs it. One bad or absent document must
 * cost just that level, and the log has to name it. The last test turns to the shipped assets and
 * holds the normal and hard levels to ranges of height, enemies, traps and fire times.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/core/scene.h"
#include "levels/level_catalogue_preload.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {

namespace {

class LevelDataCatalogueTest : public LevelDataFixture {};

// Counts lines, not occurrences: a line that names the level twice still adds one.
int LinesNaming(const LogCapture& log, const std::string& name) {
    int count = 0;
    for (const auto& line : log.Lines())
        if (line.text.find(name) != std::string::npos) ++count;
    return count;
}

TEST_F(LevelDataCatalogueTest, ReadsEveryBundleInFileNumberOrder) {
    WriteStandardCatalogue(20, 12, 4);
    LevelDataMgr& store = StartStore();
    ASSERT_EQ(store.TutoLevels().size(), 20u);
    ASSERT_EQ(store.NormalLevels().size(), 12u);
    ASSERT_EQ(store.HardLevels().size(), 4u);
    for (std::size_t i = 0; i < store.NormalLevels().size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(store.NormalLevels()[i]->m_strName,
                  AssetBundleManager::StageAssetName("normal", n));
        // The height ties each place to its file number: level 7 has 10 floors, level 8 has 3 and
        // level 12 has 7, so neighbours that swapped places would be noticed.
        EXPECT_EQ(store.NormalLevels()[i]->m_iTowerHeight, 3 + n % 8);
    }
    EXPECT_TRUE(store.Rejections().empty());
    EXPECT_EQ(AssetBundleManager::getInstance()->NormalStageCount(), 12);
}

// A stage reads only the bundle it draws from: a headless run of a late stage never reads the
// tutorial or the hard levels. The rejections still come in the order of the bundles.
TEST_F(LevelDataCatalogueTest, EachBundleIsReadWhenFirstAskedForAndOnlyOnce) {
    WriteValidBundle("tuto", 20);
    // The broken documents sit in two different bundles, so the rejections below can show the
    // order across bundles as well as the loading of the good levels.
    WriteBundle("normal", {{"Stage_normal_0001", PlainLevelDocument(4)},
                           {"Stage_normal_0002", "{ broken"},
                           {"Stage_normal_0003", PlainLevelDocument(5)}});
    WriteBundle("hard", {{"Stage_hard_0001", "[]"}, {"Stage_hard_0002", PlainLevelDocument(6)}});
    LevelDataMgr& store = StartStore();
    struct Step {
        int stage;  // 0: ask for the rejections
        long read;  // levels read by it
    };
    // Stage 40 reads the three normal documents, the broken one included, and stage 20 draws from
    // the same bundle, so it reads nothing. Stage 5 brings in the 20 tutorial levels. Asking for
    // the rejections needs every bundle, which leaves the two hard documents to read, and asking
    // again reads none.
    for (const Step& step : {Step{40, 3}, Step{20, 0}, Step{5, 20}, Step{0, 2}, Step{0, 0}}) {
        const long before = LevelCataloguePreload::LevelsRead();
        if (step.stage > 0)
            store.SetStageLevel(step.stage);
        else
            store.Rejections();
        // The counter keeps running from step to step, so only the difference belongs to this one.
        EXPECT_EQ(LevelCataloguePreload::LevelsRead() - before, step.read) << step.stage;
    }
    ASSERT_EQ(store.Rejections().size(), 2u);
    EXPECT_EQ(store.Rejections()[0].name, "Stage_normal_0002");
    EXPECT_EQ(store.Rejections()[1].name, "Stage_hard_0001");
    EXPECT_EQ(Names(store.NormalLevels()),
              (std::vector<std::string>{"Stage_normal_0001", "Stage_normal_0003"}));
    // The count is 2 although one hard document was rejected: it counts what the bundle contains,
    // not what loaded.
    EXPECT_EQ(AssetBundleManager::getInstance()->HardStageCount(), 2);
}

// A headless run has its stage's bundle read on another thread while it builds its scenes:
// the store then holds, draws and logs exactly what a read in place gives.
TEST_F(LevelDataCatalogueTest, AReadAheadGivesTheCatalogueAndTheLogOfAReadInPlace) {
    WriteValidBundle("tuto", 20);
    std::map<std::string, std::string> documents;
    // Nine levels of 4 to 12 floors; number 4 is then broken and number 6 taken out, so both kinds
    // of loss are part of the comparison.
    for (int n = 1; n <= 9; ++n)
        documents[AssetBundleManager::StageAssetName("normal", n)] = PlainLevelDocument(3 + n);
    documents["Stage_normal_0004"] = "{ broken";
    documents.erase("Stage_normal_0006");
    WriteBundle("normal", documents);
    std::vector<std::vector<std::string>> seen;
    // The read in place goes first and is the reference that the read-ahead is held to.
    for (const bool readAhead : {false, true}) {
        LogCapture log;
        // The read-ahead is asked for before the store is started, and for the same stage that is
        // set below.
        if (readAhead) LevelDataMgr::ReadAheadFor(40);
        LevelDataMgr& store = StartStore();
        store.SetStageLevel(40);
        std::vector<std::string> what = Names(store.NormalLevels());
        for (const auto& level : store.CurrentLevels()) what.push_back("drawn " + level->m_strName);
        for (const auto& rejected : store.Rejections())
            what.push_back("rejected " + rejected.name + ": " + rejected.reason);
        // Lines that name no normal level stay out, so unrelated logging cannot make the two runs
        // differ.
        for (const auto& line : log.Lines())
            if (line.text.find("Stage_normal") != std::string::npos) what.push_back(line.text);
        seen.push_back(what);
    }
    // Nine less the broken and the absent level leaves 7. Pinning the size to 14 keeps two runs
    // that both gave nothing from passing as equal.
    EXPECT_EQ(seen[0].size(), 7u + 4u + 1u + 2u);  // levels, drawn, rejected, log lines
    EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(LevelDataCatalogueTest, EachBadDocumentIsRejectedWithOneLineAndTheRestLoad) {
    // One fault for each document: text that does not parse, an unknown enemy, a height of 5 over
    // lists of 2, a fire time of 0, and a foothold that is not the last floor.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Stage_normal_0002", "{ broken"},
        {"Stage_normal_0004",
         R"({"iTowerHeight": 2, "EnemyData": {"m_category": "WIZARD"},
             "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})"},
        {"Stage_normal_0005",
         R"({"iTowerHeight": 5, "EnemyData": {"m_category": "ARCHER"},
             "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})"},
        {"Stage_normal_0007",
         R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [0]},
             "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})"},
        {"Stage_normal_0008",
         R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER"},
             "listCastleCategory": ["FOOTHOLD", "CASTLE"], "listLadderCategory": ["NORMAL", "NORMAL"]})"},
    };
    std::map<std::string, std::string> documents;
    for (int n = 1; n <= 9; ++n)
        documents[AssetBundleManager::StageAssetName("normal", n)] = PlainLevelDocument(4 + n);
    // All nine start out valid, with 5 to 13 floors, and five are overwritten here, so 1, 3, 6 and
    // 9 must survive.
    for (const auto& [name, text] : bad) documents[name] = text;
    WriteStandardCatalogue(20, 0, 2);
    // Written after the standard catalogue, so that this is the normal bundle the store finds.
    WriteBundle("normal", documents);

    LogCapture log;
    LevelDataMgr& store = StartStore();
    EXPECT_EQ(Names(store.NormalLevels()),
              (std::vector<std::string>{"Stage_normal_0001", "Stage_normal_0003",
                                        "Stage_normal_0006", "Stage_normal_0009"}));
    ASSERT_EQ(store.Rejections().size(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(store.Rejections()[i].name, bad[i].first);
        // Exactly one line: a document that is logged twice fails as surely as one that is passed
        // over.
        EXPECT_EQ(LinesNaming(log, bad[i].first), 1) << bad[i].first;
        EXPECT_TRUE(log.Contains(bad[i].first + " rejected: " + store.Rejections()[i].reason));
    }
    EXPECT_TRUE(log.Contains("unknown name \"WIZARD\""));
    EXPECT_TRUE(log.Contains("\"iTowerHeight\" is 5 but"));
    // The game goes on: the remaining levels serve the stage rule.
    store.SetStageLevel(20);
    // Stage 20 gets four levels, as many as are left after the rejections.
    EXPECT_EQ(store.CurrentLevels().size(), 4u);
}

TEST_F(LevelDataCatalogueTest, AGapInTheNumberingLosesOnlyTheMissingLevel) {
    WriteStandardCatalogue();
    WriteBundle("normal", {{"Stage_normal_0001", PlainLevelDocument(4)},
                           {"Stage_normal_0002", PlainLevelDocument(5)},
                           {"Stage_normal_0004", PlainLevelDocument(6)},
                           {"Stage_normal_0005", PlainLevelDocument(7)}});
    LogCapture log;
    LevelDataMgr& store = StartStore();
    EXPECT_EQ(Names(store.NormalLevels()),
              (std::vector<std::string>{"Stage_normal_0001", "Stage_normal_0002",
                                        "Stage_normal_0004", "Stage_normal_0005"}));
    EXPECT_EQ(LinesNaming(log, "Stage_normal_0003"), 1);
    // Custom stages go by name, not by place: Stage_normal_0004 is third in the list and has 6
    // floors, while the fourth entry has 7.
    store.SetCustomStage({"Stage_normal_0004"});
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(store.CurrentLevels().front()->m_iTowerHeight, 6);
}

TEST_F(LevelDataCatalogueTest, AMissingOrForeignBundleContentLeavesThatCatalogueEmpty) {
    WriteValidBundle("tuto", 20);
    // The hard bundle is not written at all, and the normal one carries a hard level's name and a
    // name that is no level. Neither stray may slip into a catalogue.
    WriteBundle("normal", {{"Stage_normal_0001", PlainLevelDocument(4)},
                           {"Stage_hard_0001", PlainLevelDocument(4)},
                           {"notes", "not a level"}});
    LogCapture log;
    LevelDataMgr& store = StartStore();
    EXPECT_TRUE(store.HardLevels().empty());
    EXPECT_EQ(AssetBundleManager::getInstance()->HardStageCount(), 0);
    EXPECT_EQ(Names(store.NormalLevels()), (std::vector<std::string>{"Stage_normal_0001"}));
    EXPECT_TRUE(log.Contains("\"notes\""));
    EXPECT_TRUE(log.Contains("\"Stage_hard_0001\""));
    EXPECT_EQ(AssetBundleManager::getInstance()->GetStage("expert", 1), nullptr);
    // An unknown kind of stage and a number past the end both give null.
    EXPECT_EQ(AssetBundleManager::getInstance()->GetStage("normal", 2), nullptr);
}

TEST_F(LevelDataCatalogueTest, AStoreIsCreatedOnceAndSurvivesSceneLoads) {
    WriteStandardCatalogue();
    LevelDataMgr& store = StartStore();
    engine->Scenes().Register("Master", 1, [](Scene&) {});
    engine->Scenes().LoadScene("Master");
    engine->Tick(0.02f);
    engine->Tick(0.02f);
    // The same address shows that the scene load did not replace the store, and the 20 levels show
    // that it did not empty it.
    EXPECT_EQ(LevelDataMgr::getInstance(), &store);
    EXPECT_EQ(store.TutoLevels().size(), 20u);
}

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

TEST_F(LevelDataCatalogueTest, ShippedLevelsKeepToTheDesignRanges) {
    // Has to come before StartStore, so that the store reads the built assets and not the
    // fixture's folder.
    DataPaths::SetAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
    LevelDataMgr& store = StartStore();
    for (const LevelDataList* list : {&store.NormalLevels(), &store.HardLevels()}) {
        // Kinds and counts start anew for each list, so the normal levels cannot make up for a
        // hard catalogue without traps or moving ladders.
        std::set<ENEMY_CATEGORY> kinds;
        int traps = 0, lifts = 0, silenced = 0;
        for (const auto& level : *list) {
            EXPECT_GE(level->m_iTowerHeight, 4) << level->m_strName;
            EXPECT_LE(level->m_iTowerHeight, 12) << level->m_strName;
            kinds.insert(level->m_enemyData->m_category);
            // One index walks both lists, which relies on a level having as many ladders as
            // floors.
            for (std::size_t i = 0; i < level->m_listCastleCategory.size(); ++i) {
                traps += level->m_listCastleCategory[i] == CASTLE_CATEGORY::SPEAR ||
                         level->m_listCastleCategory[i] == CASTLE_CATEGORY::ROLLER;
                lifts += level->m_listLadderCategory[i] == LADDER_CATEGORY::MOVE;
            }
            const auto& pattern = level->m_enemyData->m_listFirePattern;
            // A level adds one at most, however many of its fire times reach 100.
            silenced +=
                std::any_of(pattern.begin(), pattern.end(), [](float v) { return v >= 100; });
        }
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_GT(traps, 0);
        EXPECT_GT(lifts, 0);
        // At most one level in ten, kept in whole numbers: a list of 30 allows 3, a list of 9
        // allows none.
        EXPECT_LE(silenced * 10, static_cast<int>(list->size())) << "silence is a rare gift";
    }
}

}  // namespace

}  // namespace sc::test
