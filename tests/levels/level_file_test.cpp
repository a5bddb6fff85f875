/*
 * Exercises the level reader and writer directly on text held in memory. A table of broken
 * documents is fed row by row through one parameterized test, which expects no level and a
 * recognisable problem text. The remaining tests read good documents, write levels out and read
 * them back. Two rule sets run through them: the playable rules demand a complete level, while the
 * editor rules also take an unfinished one, yet both refuse text that is not JSON.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "levels/level_file.h"

namespace sc {

namespace {

// Satisfies the playable rules: the height equals the number of floors, each floor has a ladder
// entry, and FOOTHOLD appears once, as the last floor. The pattern mixes ordinary wind-ups with
// 100, which is accepted although 50 is refused in the table below.
const char* const kGoodLevel = R"({
  "iTowerHeight": 4,
  "EnemyData": {"m_category": "BULKY", "m_listFirePattern": [2.5, 0.7, 100]},
  "listCastleCategory": ["CASTLE", "SPEAR", "ROLLER", "FOOTHOLD"],
  "listLadderCategory": ["NORMAL", "MOVE", "NORMAL", "NORMAL"]
})";

// One row of the table. The label doubles as the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadDocument {
    const char* label;
    const char* document;
    const char* problem;  // part of the reason that must be reported
};

// The row at index 0 must stay the one that is not valid JSON, because the last test in the file
// reads it under the editor rules; add new rows further down. Some rows break more than one rule
// and so also fix which problem is reported: a height of 50 with a single floor is reported as out
// of range, not as a mismatch with the floor list, whereas a height of 3 with two floors gets the
// mismatch message.
const BadDocument kBadDocuments[] = {
    {"not_json", "{ \"iTowerHeight\": 4, ", "not a JSON document"},
    {"not_a_record", "[1, 2, 3]", "not a keyed record"},
    {"height_wrong_type",
     R"({"iTowerHeight": "four", "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"iTowerHeight\" must be an integer"},
    {"height_fraction",
     R"({"iTowerHeight": 1.5, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"iTowerHeight\" must be an integer"},
    {"missing_height",
     R"({"EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "missing key \"iTowerHeight\""},
    {"missing_enemy",
     R"({"iTowerHeight": 1, "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "missing key \"EnemyData\""},
    {"missing_ladders",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"]})",
     "missing key \"listLadderCategory\""},
    {"missing_enemy_category",
     R"({"iTowerHeight": 1, "EnemyData": {"m_listFirePattern": [1]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "missing key \"m_category\" in \"EnemyData\""},
    {"unknown_enemy",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "DRAGON"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "unknown name \"DRAGON\""},
    {"end_is_no_enemy",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "END"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "unknown name \"END\""},
    {"enemy_by_number",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": 0},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"EnemyData.m_category\" must be a name"},
    {"unknown_floor",
     R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["LAVA", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})",
     "\"listCastleCategory\"[0] has unknown name \"LAVA\""},
    {"unknown_ladder",
     R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["ROPE", "NORMAL"]})",
     "\"listLadderCategory\"[0] has unknown name \"ROPE\""},
    {"floors_not_a_list",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": "FOOTHOLD", "listLadderCategory": ["NORMAL"]})",
     "\"listCastleCategory\" must be a list"},
    {"height_differs",
     R"({"iTowerHeight": 3, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL", "NORMAL"]})",
     "\"iTowerHeight\" is 3 but \"listCastleCategory\" has 2 floors"},
    {"ladders_shorter",
     R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["CASTLE", "FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"listLadderCategory\" has 1 entries for 2 floors"},
    {"no_floors",
     R"({"iTowerHeight": 0, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": [], "listLadderCategory": []})",
     "\"iTowerHeight\" 0 is out of range: a tower has 1 to 40 floors"},
    {"last_floor_not_foothold",
     R"({"iTowerHeight": 2, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD", "CASTLE"], "listLadderCategory": ["NORMAL", "NORMAL"]})",
     "the last floor is CASTLE, not FOOTHOLD"},
    {"foothold_below_top",
     R"({"iTowerHeight": 3, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["CASTLE", "FOOTHOLD", "FOOTHOLD"],
         "listLadderCategory": ["NORMAL", "NORMAL", "NORMAL"]})",
     "floor 1 is a FOOTHOLD below the last floor"},
    {"no_enemy",
     R"({"iTowerHeight": 1, "EnemyData": null,
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "the level has no enemy"},
    {"pattern_zero",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [1, 0]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"EnemyData.m_listFirePattern\"[1] must be a wind-up of"},
    {"pattern_negative",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [-2]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "or more, not -2"},
    {"pattern_text",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": ["fast"]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "or more, not \"fast\""},
    {"pattern_overflows_float",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [1e300]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "must be a wind-up of"},
    // 1e-50 is a positive double but a zero float: an enemy that fires without a wind-up.
    {"pattern_underflows_float",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [1e-50]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "not 1e-50"},
    {"pattern_between_wind_up_and_silence",
     R"({"iTowerHeight": 1, "EnemyData": {"m_category": "ARCHER", "m_listFirePattern": [50]},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "not 50"},
    {"tower_too_tall",
     R"({"iTowerHeight": 10000, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"iTowerHeight\" 10000 is out of range: a tower has 1 to 40 floors"},
    {"tower_past_the_editors_build",
     R"({"iTowerHeight": 50, "EnemyData": {"m_category": "ARCHER"},
         "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})",
     "\"iTowerHeight\" 50 is out of range: a tower has 1 to 40 floors"},
    {"nested_too_deep", "{\"iTowerHeight\": [[[[[[[[[[[[1]]]]]]]]]]]]}",
     "nested more than 8 levels deep"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the same namespace as
// the struct. With it, a failing row is shown by its label instead of by its raw bytes.
void PrintTo(const BadDocument& bad, std::ostream* out) {
    *out << bad.label;
}

class LevelFileBadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

// Runs once for each row of the table, under the stricter playable rules, since several rows are
// well-formed JSON that only breaks a rule about towers or enemies.
TEST_P(LevelFileBadDocumentTest, IsRejectedWithItsProblem) {
    const LevelFile::ReadResult read =
        LevelFile::Read(GetParam().document, LevelFile::Rules::Playable);
    EXPECT_FALSE(read.level.has_value());
    // Looks for a fragment, so the wording around it may change freely. For a wind-up of -2 the
    // row asks only for "or more, not -2", which leaves the stated minimum out of the test.
    EXPECT_NE(read.problem.find(GetParam().problem), std::string::npos) << read.problem;
}

// The generator turns each label into the test name suffix, so a single row can be run with a
// filter, for example one ending in height_differs.
INSTANTIATE_TEST_SUITE_P(Documents, LevelFileBadDocumentTest, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LevelFileTest, ReadsEveryFieldOfAPlayableLevel) {
    const LevelFile::ReadResult read = LevelFile::Read(kGoodLevel, LevelFile::Rules::Playable);
    // Has to be an assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(read.level) << read.problem;
    const LevelData& level = *read.level;
    EXPECT_EQ(level.m_iTowerHeight, 4);
    ASSERT_TRUE(level.m_enemyData);
    EXPECT_EQ(level.m_enemyData->m_category, ENEMY_CATEGORY::BULKY);
    // Compared exactly: the 0.7 in the text must become the same float as the literal 0.7f.
    EXPECT_EQ(level.m_enemyData->m_listFirePattern, (std::vector<float>{2.5f, 0.7f, 100.0f}));
    EXPECT_EQ(level.m_listCastleCategory,
              (std::vector<CASTLE_CATEGORY>{CASTLE_CATEGORY::CASTLE, CASTLE_CATEGORY::SPEAR,
                                            CASTLE_CATEGORY::ROLLER, CASTLE_CATEGORY::FOOTHOLD}));
    EXPECT_EQ(level.m_listLadderCategory[1], LADDER_CATEGORY::MOVE);
    // The document carries no name, and the reader leaves the field empty rather than inventing
    // one.
    EXPECT_TRUE(level.m_strName.empty());
}

TEST(LevelFileTest, AnAbsentOrEmptyPatternMeansRandomWindUps) {
    // Each variant is spliced in right after the enemy's category, so the non-empty ones start
    // with their own comma. A missing key, an empty list and null must all end up as an empty
    // vector.
    for (const char* pattern :
         {"", R"(, "m_listFirePattern": [])", R"(, "m_listFirePattern": null)"}) {
        const std::string document =
            std::string(R"({"iTowerHeight": 1, "EnemyData": {"m_category": "CANNON")") + pattern +
            R"(}, "listCastleCategory": ["FOOTHOLD"], "listLadderCategory": ["NORMAL"]})";
        const auto read = LevelFile::Read(document, LevelFile::Rules::Playable);
        ASSERT_TRUE(read.level) << document << ": " << read.problem;
        EXPECT_TRUE(read.level->m_enemyData->m_listFirePattern.empty());
    }
}

TEST(LevelFileTest, WriteThenReadGivesTheSameLevelWithKeysInOrder) {
    LevelData level;
    level.m_iTowerHeight = 3;
    // 0.1 and 2.35 have no exact binary form, so they show whether the written digits are enough
    // to get the same floats back.
    level.m_enemyData = EnemyData{ENEMY_CATEGORY::CANNON, {0.1f, 2.35f, 100.0f}};
    level.m_listCastleCategory = {CASTLE_CATEGORY::ROLLER, CASTLE_CATEGORY::CASTLE,
                                  CASTLE_CATEGORY::FOOTHOLD};
    level.m_listLadderCategory = {LADDER_CATEGORY::MOVE, LADDER_CATEGORY::NORMAL,
                                  LADDER_CATEGORY::NORMAL};
    const std::string text = LevelFile::Write(level);
    // If the key on the left were missing, find would return npos, the largest possible value, and
    // the comparison would fail. Each key therefore has to be present and come before its
    // successor.
    EXPECT_LT(text.find("\"iTowerHeight\""), text.find("\"EnemyData\""));
    EXPECT_LT(text.find("\"EnemyData\""), text.find("\"listCastleCategory\""));
    EXPECT_LT(text.find("\"listCastleCategory\""), text.find("\"listLadderCategory\""));
    EXPECT_LT(text.find("\"m_category\""), text.find("\"m_listFirePattern\""));
    EXPECT_NE(text.find("\"CANNON\""), std::string::npos);
    // Widened to double, 0.1f would print as 0.10000000149011612, which does not contain this
    // text. The comma is there because 0.1 is followed by further entries in the list.
    EXPECT_NE(text.find("0.1,"), std::string::npos) << "floats are written in their short form";

    const auto read = LevelFile::Read(text, LevelFile::Rules::Playable);
    ASSERT_TRUE(read.level) << read.problem;
    // Compares whole levels, so a value lost or altered on the way through the text fails here
    // even if the key order above was right.
    EXPECT_EQ(*read.level, level);
}

TEST(LevelFileTest, EditorRulesReadAnUnfinishedLevelBack) {
    LevelData unfinished;
    // Only the height is set: there is no enemy, and both lists are empty although the tower
    // claims 5 floors.
    unfinished.m_iTowerHeight = 5;
    const std::string text = LevelFile::Write(unfinished);
    // The same text is read under both rule sets, so the differing results come from the rules and
    // not from the document.
    EXPECT_FALSE(LevelFile::Read(text, LevelFile::Rules::Playable).level);
    const auto read = LevelFile::Read(text, LevelFile::Rules::Editor);
    ASSERT_TRUE(read.level) << read.problem;
    // The mismatch must survive as it is: the height stays 5 with no floors, and the reader
    // neither fills in the lists nor corrects the height.
    EXPECT_EQ(*read.level, unfinished);
    // Broken documents stay broken for the editor too.
    EXPECT_FALSE(LevelFile::Read(kBadDocuments[0].document, LevelFile::Rules::Editor).level);
}

}  // namespace

}  // namespace sc
