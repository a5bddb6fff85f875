/*
 * Checks how CSV text becomes occupy and castle rows, and which sheets are turned down. The first
 * group feeds single sheets to ReadOccupy and ReadCastle, which return rows or nothing and append
 * messages to an error list. The second group gives Read a full set of sheets, where each may be
 * well formed but the set must also agree. The shipped sheets serve both as a test subject and as
 * the sound background in which one sheet at a time is replaced.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "occupy/occupy_table_reader.h"
#include "occupy_fixture.h"
#include "tests/support/case_names.h"

namespace sc {

namespace {

// Searches the whole list because one sheet can produce several messages and their order should
// not matter. An empty list gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A plain character pointer, so the cases below wrap it in std::string before joining rows to it
// with +.
const char* kOccupyHeader =
    "Level,Max_iPopulationExp,Max_iCastleLandLevel,Tax_iDefault,Tax_iPerCastleLevel,"
    "Tax_iPerCastleLandLevel\n";

TEST(OccupyTableReader, ReadsRowsInSheetOrderByColumnName) {
    std::vector<std::string> errors;
    // Columns in another order and with spaces and CRLF: they are matched by name.
    const auto rows = OccupyTableReader::ReadCastle(
        "PopReward_iCastle, Level ,Price_iCastle,PopReward_iCastleLand\r\n"
        "30,0,100,0\r\n\r\n11,1,180,15\r\n",
        "castle.csv", errors);
    // The rows are dereferenced below, so the test has to stop here if there are none. The blank
    // line between the two data lines must not count as a row, hence the size of 2.
    ASSERT_TRUE(rows) << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].Price_iCastle, 100);
    EXPECT_EQ((*rows)[0].PopReward_iCastle, 30);
    EXPECT_EQ((*rows)[1].Level, 1);
    EXPECT_EQ((*rows)[1].Price_iCastle, 180);
    EXPECT_EQ((*rows)[1].PopReward_iCastleLand, 15);
}

// The description doubles as the test's name, so two cases must not share one: gtest refuses
// duplicate parameter names.
struct BadSheet {
    const char* what;
    std::string csv;
    const char* expected;  // part of the error line
};

class OccupyTableReaderBadLine : public ::testing::TestWithParam<BadSheet> {};

// One bad line costs the whole sheet. The short row case, for example, has a good first row and
// still yields no rows.
TEST_P(OccupyTableReaderBadLine, RejectsTheSheetAndNamesTheLine) {
    std::vector<std::string> errors;
    const auto rows = OccupyTableReader::ReadOccupy(GetParam().csv, "occ.csv", errors);
    EXPECT_FALSE(rows);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(AnyContains(errors, GetParam().expected))
        << GetParam().what << ": " << errors.front();
}

// Follows the header's order: level 1, 100 experience, land up to 5, then taxes of 120, 30 and 12.
const std::string kGoodRow = "1,100,5,120,30,12\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, OccupyTableReaderBadLine,
    ::testing::Values(
        BadSheet{"empty", "", "empty sheet"},
        BadSheet{"missing column", "Level,Max_iPopulationExp\n1,100\n",
                 "column \"Max_iCastleLandLevel\" is missing"},
        BadSheet{"repeated column", std::string("Level,") + kOccupyHeader + "1," + kGoodRow,
                 "column \"Level\" appears twice"},
        BadSheet{"short row", std::string(kOccupyHeader) + kGoodRow + "2,300,6\n",
                 "occ.csv:3: 3 cells, the header has 6"},
        BadSheet{"text cell", std::string(kOccupyHeader) + kGoodRow + "2,lots,6,240,55,24\n",
                 "occ.csv:3: Max_iPopulationExp \"lots\" is not a whole number"},
        BadSheet{"fraction", std::string(kOccupyHeader) + "1,100,5,120.5,30,12\n",
                 "occ.csv:2: Tax_iDefault \"120.5\" is not a whole number"},
        BadSheet{"empty cell", std::string(kOccupyHeader) + "1,100,5,,30,12\n",
                 "occ.csv:2: Tax_iDefault \"\" is not a whole number"},
        BadSheet{"overflow", std::string(kOccupyHeader) + "1,99999999999,5,120,30,12\n",
                 "occ.csv:2: Max_iPopulationExp \"99999999999\" is not a whole number"},
        BadSheet{"negative", std::string(kOccupyHeader) + "1,100,5,-120,30,12\n",
                 "occ.csv:2: Tax_iDefault -120 is outside"},
        BadSheet{"zero experience", std::string(kOccupyHeader) + "1,0,5,120,30,12\n",
                 "occ.csv:2: Max_iPopulationExp 0 is outside 1.."},
        BadSheet{"no land", std::string(kOccupyHeader) + "1,100,0,120,30,12\n",
                 "occ.csv:2: Max_iCastleLandLevel 0 is outside"},
        BadSheet{"tax that could overflow", std::string(kOccupyHeader) + "1,100,5,2000000000,0,0\n",
                 "Tax_iDefault 2000000000 is outside"},
        BadSheet{"open quote", std::string(kOccupyHeader) + "1,\"100,5,120,30,12\n", "occ.csv:"},
        BadSheet{"too large", std::string(kOccupyHeader) + std::string(300 * 1024, '1'),
                 "bytes, more than"}),
    [](const ::testing::TestParamInfo<BadSheet>& info) {
        // gtest parameter names may not contain spaces, so the description cannot be used as it
        // stands.
        const auto& p = info.param;
        return std::string(test::CaseName(p.what));
    });

TEST(OccupyTableReader, EveryBadLineOfASheetIsReported) {
    std::vector<std::string> errors;
    OccupyTableReader::ReadOccupy(
        std::string(kOccupyHeader) + "1,x,5,120,30,12\n" + kGoodRow + "3,300,y,240,55,24\n",
        "occ.csv", errors);
    EXPECT_TRUE(AnyContains(errors, "occ.csv:2:"));
    EXPECT_TRUE(AnyContains(errors, "occ.csv:4:"));
}

// The texts must keep the order of SheetNames(), because Read is given both lists and pairs them
// by position.
std::vector<std::string> ShippedTexts() {
    std::vector<std::string> texts;
    for (const std::string& sheet : OccupyTables::SheetNames())
        texts.push_back(ReadShippedSheet(sheet));
    return texts;
}

// Beyond being accepted, the shipped numbers must make sense as a progression. The size checks
// come first because the loops index rows directly; occupy row c is read as belonging to castle c.
TEST(OccupyTableReader, TheShippedTablesPassEveryRule) {
    std::vector<std::string> errors;
    const auto tables = OccupyTableReader::Read(ShippedTexts(), OccupyTables::SheetNames(), errors);
    ASSERT_TRUE(tables) << (errors.empty() ? "" : errors.front());
    ASSERT_GE(tables->occupy.size(), 4u);
    ASSERT_EQ(tables->castles.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
        const auto& rows = tables->castles[c];
        // Castle upgrades cost more at every level, and each castle costs more than the last.
        for (std::size_t l = 1; l < 10; ++l)
            EXPECT_GT(rows[l].Price_iCastle, rows[l - 1].Price_iCastle) << c << " " << l;
        if (c > 0) {
            EXPECT_GT(rows[0].Price_iCastle, tables->castles[c - 1][0].Price_iCastle);
        }
        for (std::size_t l = 0; l < 10; ++l) EXPECT_GT(rows[l].PopReward_iCastle, 0);
        // Row l holds the reward for raising land from l to l + 1. With a maximum of 5, rows 1 to
        // 4 matter, and row 0 is skipped because land starts at 1.
        for (int l = 1; l < tables->occupy[c].Max_iCastleLandLevel; ++l)
            EXPECT_GT(rows[static_cast<std::size_t>(l)].PopReward_iCastleLand, 0);
        if (c > 0) {
            EXPECT_GT(tables->occupy[c].Tax_iDefault, tables->occupy[c - 1].Tax_iDefault);
            EXPECT_GT(tables->occupy[c].Max_iPopulationExp,
                      tables->occupy[c - 1].Max_iPopulationExp);
        }
    }
}

// The sheet number is an index into ShippedTexts(): 0 is the occupy sheet and the castles follow,
// so \"Castle Data_01\" is number 2.
struct CrossCase {
    const char* what;
    int sheet;
    std::string csv;
    const char* expected;
};

class OccupyTablesTogether : public ::testing::TestWithParam<CrossCase> {};

TEST_P(OccupyTablesTogether, RejectsTablesThatDoNotFit) {
    std::vector<std::string> texts = ShippedTexts();
    // Replacing a single sheet keeps the rest acceptable, so the expected message is caused by
    // this sheet or by its fit with the others.
    texts[static_cast<std::size_t>(GetParam().sheet)] = GetParam().csv;
    std::vector<std::string> errors;
    EXPECT_FALSE(OccupyTableReader::Read(texts, OccupyTables::SheetNames(), errors));
    EXPECT_TRUE(AnyContains(errors, GetParam().expected))
        << GetParam().what << ": " << (errors.empty() ? "" : errors.front());
}

const std::string kCastleHeader = "Level,Price_iCastle,PopReward_iCastle,PopReward_iCastleLand\n";
// Writes levels 0 to n - 1 at one flat price. Eleven rows cover levels 0 to 10, so CastleRows(11,
// 0) has enough rows and fails for its price, while CastleRows(9) fails for its length.
std::string CastleRows(int n, int price = 100) {
    std::string csv = kCastleHeader;
    for (int i = 0; i < n; ++i) csv += std::to_string(i) + "," + std::to_string(price) + ",10,10\n";
    return csv;
}

// In the last case a land maximum of 12 is acceptable within its own sheet. It is refused because
// the first castle's rows do not reach that far.
INSTANTIATE_TEST_SUITE_P(
    Cases, OccupyTablesTogether,
    ::testing::Values(CrossCase{"three occupy rows", 0,
                                std::string(kOccupyHeader) + kGoodRow + kGoodRow + kGoodRow,
                                "needs at least one per castle"},
                      CrossCase{"nine castle rows", 2, CastleRows(9), "\"Castle Data_01\": 9 rows"},
                      CrossCase{"free upgrade", 1, CastleRows(11, 0), "has no price"},
                      CrossCase{"land beyond the rows", 0,
                                std::string(kOccupyHeader) + "1,100,12,120,30,12\n" + kGoodRow +
                                    kGoodRow + kGoodRow,
                                "the castle's land goes up to level 12"}),
    [](const ::testing::TestParamInfo<CrossCase>& info) {
        const auto& p = info.param;
        return std::string(test::CaseName(p.what));
    });

}  // namespace

}  // namespace sc
