/*
 * Checks how a stage number becomes a list of level sections, a stage category, a castle design
 * and a place on the difficulty curve. The fixture writes level bundles to disk, StartStore gives
 * a LevelDataMgr that works from them, and SetStageLevel or SetCustomStage then fills
 * CurrentLevels, which the tests read back by name. A test that needs another catalogue changes
 * the bundles before it calls StartStore. The castle design, curve and band tests call static
 * functions and need no store.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/scene.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {

namespace {

class StageRuleTest : public LevelDataFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first, and the catalogue is on disk before a test body starts, so a
        // test can still replace or remove a bundle ahead of StartStore.
        LevelDataFixture::SetUp();
        WriteStandardCatalogue();
    }
};

// One expected stage. The levels are tutorial numbers counted from 1, in the order the sections
// must come.
struct TutorialRow {
    int stage;
    STAGE_CATEGORY kind;
    std::vector<int> levels;
};

TEST_F(StageRuleTest, StagesOneToTwelveUseTheFixedTutorialTable) {
    // The rows use up tutorial levels 1 to 20 in order, each once, so adding a section to one
    // stage shifts the rows after it.
    const TutorialRow table[] = {
        {1, STAGE_CATEGORY::NORMAL, {1}},       {2, STAGE_CATEGORY::NORMAL, {2}},
        {3, STAGE_CATEGORY::RARE, {3, 4}},      {4, STAGE_CATEGORY::NORMAL, {5}},
        {5, STAGE_CATEGORY::NORMAL, {6}},       {6, STAGE_CATEGORY::NORMAL, {7, 8}},
        {7, STAGE_CATEGORY::RARE, {9, 10, 11}}, {8, STAGE_CATEGORY::NORMAL, {12}},
        {9, STAGE_CATEGORY::NORMAL, {13, 14}},  {10, STAGE_CATEGORY::NORMAL, {15}},
        {11, STAGE_CATEGORY::NORMAL, {16, 17}}, {12, STAGE_CATEGORY::EPIC, {18, 19, 20}},
    };
    LevelDataMgr& store = StartStore();
    // One store goes through all the rows, so each SetStageLevel must replace the previous list
    // and not add to it.
    for (const TutorialRow& row : table) {
        store.SetStageLevel(row.stage);
        std::vector<std::string> expected;
        for (int n : row.levels) expected.push_back(AssetBundleManager::StageAssetName("tuto", n));
        EXPECT_EQ(Names(store.CurrentLevels()), expected) << "stage " << row.stage;
        EXPECT_EQ(store.CurrentStageCategory(), row.kind) << "stage " << row.stage;
        // The stage's sections are the catalogue's own records.
        EXPECT_EQ(store.CurrentLevels().front().get(),
                  store.TutoLevels()[static_cast<std::size_t>(row.levels.front() - 1)].get());
    }
}

// The last digit decides: 0 gives EPIC with four sections, 3 and 6 give RARE with three, and the
// other digits listed give NORMAL with two. Stage 13 is the exception: it ends in 3 but is NORMAL
// with two, while 23, 33 and 113 are RARE.
TEST_F(StageRuleTest, LaterStagesDrawDistinctNormalLevelsByTheirLastDigit) {
    const struct {
        int stage;
        STAGE_CATEGORY kind;
        std::size_t count;
    } table[] = {
        {13, STAGE_CATEGORY::NORMAL, 2}, {14, STAGE_CATEGORY::NORMAL, 2},
        {16, STAGE_CATEGORY::RARE, 3},   {20, STAGE_CATEGORY::EPIC, 4},
        {21, STAGE_CATEGORY::NORMAL, 2}, {23, STAGE_CATEGORY::RARE, 3},
        {26, STAGE_CATEGORY::RARE, 3},   {30, STAGE_CATEGORY::EPIC, 4},
        {33, STAGE_CATEGORY::RARE, 3},   {113, STAGE_CATEGORY::RARE, 3},
        {99, STAGE_CATEGORY::NORMAL, 2}, {1000000, STAGE_CATEGORY::EPIC, 4},
    };
    LevelDataMgr& store = StartStore();
    const std::vector<std::string> normalNames = Names(store.NormalLevels());
    for (const auto& row : table) {
        store.SetStageLevel(row.stage);
        const auto names = Names(store.CurrentLevels());
        EXPECT_EQ(names.size(), row.count) << "stage " << row.stage;
        EXPECT_EQ(store.CurrentStageCategory(), row.kind) << "stage " << row.stage;
        // Which levels come up depends on the draw, so only their membership in the normal
        // catalogue is checked.
        for (const auto& name : names)
            EXPECT_NE(std::find(normalNames.begin(), normalNames.end(), name), normalNames.end())
                << name << " is not a normal level";
    }
}

TEST_F(StageRuleTest, DrawsNeverRepeatALevelAndReachEveryNormalLevel) {
    LevelDataMgr& store = StartStore(77);
    std::set<std::string> seen;
    for (int attempt = 0; attempt < 600; ++attempt) {
        // The stages run from 13 to 102 and start again. 600 attempts make six full rounds and a
        // seventh up to stage 72, so the draws come from all along the curve.
        store.SetStageLevel(13 + attempt % 90);
        const auto names = Names(store.CurrentLevels());
        // A set drops duplicates, so the sizes match only when no level occurs twice within the
        // stage.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        seen.insert(names.begin(), names.end());
    }
    // One stage draws from just a part of the catalogue, so this total also shows that the bands
    // together leave no normal level out.
    EXPECT_EQ(seen.size(), store.NormalLevels().size());
}

TEST_F(StageRuleTest, TheSameSeedDrawsTheSameSections) {
    std::vector<std::string> first;
    {
        // The names are copied into strings, so the comparison below doesn't depend on the first
        // store once the second StartStore has run.
        LevelDataMgr& store = StartStore(5);
        store.SetStageLevel(40);
        first = Names(store.CurrentLevels());
    }
    LevelDataMgr& store = StartStore(5);
    store.SetStageLevel(40);
    EXPECT_EQ(Names(store.CurrentLevels()), first);
}

TEST_F(StageRuleTest, AStageBelowOneEmptiesTheListAndKeepsTheKind) {
    LevelDataMgr& store = StartStore();
    // Stage 3 is RARE with two sections. Starting from there shows both that the list is really
    // emptied and that the category isn't reset to NORMAL.
    store.SetStageLevel(3);
    for (int stage : {0, -4}) {
        store.SetStageLevel(stage);
        EXPECT_TRUE(store.CurrentLevels().empty());
        EXPECT_EQ(store.CurrentStageCategory(), STAGE_CATEGORY::RARE);
    }
}

// The design is 0 for NORMAL, 1 for RARE and 2 for EPIC, and one more in every second hundred.
// Stage 110 as EPIC gives 2 + 1 = 3, and 201 as NORMAL is back at 0. The change comes after the
// round number: 100 still gives 2, and 101 is the first with the extra one.
TEST(CastleDesignTest, ChangesEveryHundredStages) {
    const struct {
        int stage;
        STAGE_CATEGORY kind;
        int design;
    } table[] = {
        {1, STAGE_CATEGORY::NORMAL, 0},   {3, STAGE_CATEGORY::RARE, 1},
        {12, STAGE_CATEGORY::EPIC, 2},    {100, STAGE_CATEGORY::EPIC, 2},
        {101, STAGE_CATEGORY::NORMAL, 1}, {110, STAGE_CATEGORY::EPIC, 3},
        {116, STAGE_CATEGORY::RARE, 2},   {200, STAGE_CATEGORY::EPIC, 3},
        {201, STAGE_CATEGORY::NORMAL, 0}, {301, STAGE_CATEGORY::RARE, 2},
        {0, STAGE_CATEGORY::NORMAL, 0},
    };
    // The category is passed in and not worked out from the stage: 301 is given as RARE although
    // its last digit is 1.
    for (const auto& row : table)
        EXPECT_EQ(LevelDataMgr::DecideCastleDesign(row.stage, row.kind), row.design)
            << "stage " << row.stage;
    // A category outside the known ones gives -1 and no design.
    EXPECT_EQ(LevelDataMgr::DecideCastleDesign(5, static_cast<STAGE_CATEGORY>(7)), -1);
}

TEST_F(StageRuleTest, WithTheMapToolLoadedTheEditedLevelIsKept) {
    LevelDataMgr& store = StartStore();
    engine->Scenes().Register("MapTool", 4, [](Scene&) { GameObject::Create("MapToolCanvas"); });
    engine->Scenes().LoadScene("MapTool");
    engine->Tick(0.02f);
    // The drawn levels are cleared and a single blank one takes their place, with height 7 as a
    // mark to recognise it by.
    store.DeleteLevelData();
    store.InitOneLevelData();
    store.SetTowerHeight(7);
    // Without the map tool, stage 13 would draw two normal levels and stage 3 would set two
    // tutorial levels and RARE. One level of height 7 and a NORMAL category show that both calls
    // left the edit alone.
    store.SetStageLevel(13);
    store.SetStageLevel(3);
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_EQ(store.TowerHeight(), 7);
    EXPECT_EQ(store.CurrentStageCategory(), STAGE_CATEGORY::NORMAL);
}

TEST_F(StageRuleTest, ACustomStageTakesNamedLevelsInOrderAndKeepsTheKind) {
    LevelDataMgr& store = StartStore();
    // Stage 12 sets EPIC, a category that the custom list must not touch.
    store.SetStageLevel(12);
    LogCapture log;
    // Two of the five names match no level: one has the right form but an unused number, the other
    // isn't a stage name. Both are logged and skipped, and the other three keep their order.
    store.SetCustomStage(
        {"Stage_hard_0002", "Stage_tuto_0005", "Stage_normal_0999", "Castle", "Stage_normal_0010"});
    EXPECT_EQ(
        Names(store.CurrentLevels()),
        (std::vector<std::string>{"Stage_hard_0002", "Stage_tuto_0005", "Stage_normal_0010"}));
    EXPECT_EQ(store.CurrentStageCategory(), STAGE_CATEGORY::EPIC);
    EXPECT_TRUE(log.Contains("Stage_normal_0999"));
    EXPECT_TRUE(log.Contains("\"Castle\""));
}

TEST_F(StageRuleTest, TooFewNormalLevelsGiveFewerSectionsWithoutRepeats) {
    // Stage 20 asks for four sections, but this bundle has only three levels. The stage comes out
    // one short, with a log line, and doesn't use a level twice.
    WriteValidBundle("normal", 3);
    LevelDataMgr& store = StartStore();
    LogCapture log;
    store.SetStageLevel(20);
    const auto names = Names(store.CurrentLevels());
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(StageRuleTest, AMissingTutorialLevelIsSkippedAndAnEmptyStageFallsBackToNormalLevels) {
    std::map<std::string, std::string> documents;
    // Level 5 is the only one of stage 4, and level 19 is the middle one of stage 12, so the two
    // gaps lead to different results.
    for (int n = 1; n <= 20; ++n)
        if (n != 5 && n != 19)
            documents[AssetBundleManager::StageAssetName("tuto", n)] = PlainLevelDocument(4);
    WriteBundle("tuto", documents);
    LevelDataMgr& store = StartStore();
    LogCapture log;
    // Two of the three levels remain, so the stage is played shorter and isn't filled up with a
    // normal level.
    store.SetStageLevel(12);
    EXPECT_EQ(Names(store.CurrentLevels()),
              (std::vector<std::string>{"Stage_tuto_0018", "Stage_tuto_0020"}));
    EXPECT_TRUE(log.Contains("Stage_tuto_0019"));
    // Nothing remains of stage 4, so one normal level is drawn for it. The draw decides which, so
    // only the start of its name is checked.
    store.SetStageLevel(4);
    ASSERT_EQ(store.CurrentLevels().size(), 1u);
    EXPECT_NE(store.CurrentLevels().front()->m_strName.find("Stage_normal_"), std::string::npos);
}

TEST_F(StageRuleTest, NoNormalLevelsAtAllLeaveTheStageEmptyAndSaySo) {
    // The bundle has to go before StartStore. With no normal levels there is nothing left to fall
    // back on, and the list stays empty.
    std::filesystem::remove(assetsDir / "bundles" / "stage_normal.zip");
    LevelDataMgr& store = StartStore();
    LogCapture log;
    store.SetStageLevel(15);
    EXPECT_TRUE(store.CurrentLevels().empty());
    EXPECT_TRUE(log.Contains("No normal levels"));
}

}  // namespace

// The stage rule's curve: stage -> how hard it is meant to be (0 the easiest normal levels,
// 1 the hardest). It climbs from stage 13 to 100; each night stage is a peak and the stage
// after it a rest, easier than the two stages before the peak.
TEST(StageRuleCurveTest, TheCurveRisesToStageHundredWithARestAfterEachPeak) {
    struct Row {
        int stage;
        double difficulty;
    };
    const Row table[] = {{13, 0.079}, {19, 0.298}, {20, 0.406}, {21, 0.0},   {25, 0.232},
                         {30, 0.487}, {31, 0.045}, {50, 0.648}, {60, 0.728}, {61, 0.286},
                         {90, 0.970}, {99, 0.942}, {100, 1.0},  {101, 0.6},  {130, 1.0}};
    for (const Row& row : table)
        EXPECT_NEAR(LevelDataMgr::StageDifficulty(row.stage), row.difficulty, 0.002)
            << "stage " << row.stage;
    for (int peak = 20; peak <= 100; peak += 10) {
        const double top = LevelDataMgr::StageDifficulty(peak);
        EXPECT_LT(LevelDataMgr::StageDifficulty(peak + 1), LevelDataMgr::StageDifficulty(peak - 1))
            << "the stage after " << peak << " rests";
        EXPECT_GT(top, LevelDataMgr::StageDifficulty(peak - 1)) << peak;
        // Peak 20 has no earlier peak to compare with, since stage 10 belongs to the fixed
        // tutorial table.
        if (peak > 20) {
            EXPECT_GT(top, LevelDataMgr::StageDifficulty(peak - 10)) << peak;
        }
    }
    // A player at stage 60 meets harder towers than at stage 30, and every decade's ordinary
    // stages are harder than the last one's.
    EXPECT_GT(LevelDataMgr::StageDifficulty(60), LevelDataMgr::StageDifficulty(30));
    // Stages ending in 0 are compared in the loop above, and the rests ending in 1 are left out.
    // From 92 on the partner lies past stage 100, so 109 must still be harder than 99.
    for (int stage = 22; stage < 100; ++stage) {
        if (stage % 10 == 0 || stage % 10 == 1) continue;
        EXPECT_GT(LevelDataMgr::StageDifficulty(stage + 10), LevelDataMgr::StageDifficulty(stage))
            << stage;
    }
}

TEST(StageRuleCurveTest, EachStageDrawsFromItsBandOfTheCatalogueInDifficultyOrder) {
    // 112 normal levels, numbered from the easiest: a quarter of them around the curve.
    const LevelDataMgr::Band first = LevelDataMgr::DifficultyBand(13, 2, 112);
    // A band includes first and excludes last, so 0 to 28 is 28 levels, a quarter of 112. At both
    // ends of the catalogue the band keeps this full width and isn't cut short.
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.last, 28);
    const LevelDataMgr::Band top = LevelDataMgr::DifficultyBand(100, 4, 112);
    EXPECT_EQ(top.first, 84);
    EXPECT_EQ(top.last, 112);
    const LevelDataMgr::Band middle = LevelDataMgr::DifficultyBand(50, 4, 112);
    EXPECT_EQ(middle.last - middle.first, 28);
    EXPECT_GT(middle.first, first.first);
    EXPECT_LT(middle.last, top.last);
    // A small catalogue still gives each stage as many levels as it draws.
    for (int stage = 13; stage <= 120; ++stage) {
        // A quarter of five levels is about one, too few for a draw of four, so the band must
        // widen to the number drawn without leaving 0 to 5.
        const LevelDataMgr::Band band = LevelDataMgr::DifficultyBand(stage, 4, 5);
        EXPECT_GE(band.last - band.first, 4) << stage;
        EXPECT_GE(band.first, 0);
        EXPECT_LE(band.last, 5);
    }
    EXPECT_EQ(LevelDataMgr::DifficultyBand(40, 2, 0).last, 0) << "no levels, no band";
}

}  // namespace sc::test
