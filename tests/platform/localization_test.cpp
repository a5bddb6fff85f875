/*
 * Follows a piece of game text from CSV bytes to the string shown: first the parser alone, then
 * lookups in a loaded table, then the choice of a language from the device's locale. The parser
 * tests compare plain cells and line numbers. The lookup tests go through Localization, whose
 * table and current language are static and outlive a test, so the fixture loads its own small
 * table and sets English before each one. The locale tests work on process-wide environment
 * variables, which their fixture saves, unsets and puts back.
 */
#include "engine/platform/localization.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/localization_csv.h"
#include "tests/support/case_names.h"

namespace sc {
namespace {

using Cells = std::vector<std::string>;

// Leaves out each row's line number, so that a whole result compares with nested literals in one
// EXPECT_EQ.
std::vector<Cells> CellsOf(const LocalizationCsv::Result& result) {
    std::vector<Cells> out;
    for (const auto& row : result.rows) out.push_back(row.cells);
    return out;
}

struct CsvCase {
    const char* name;
    const char* text;
    std::vector<Cells> rows;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizationCsvTest : public ::testing::TestWithParam<CsvCase> {};

// Stops at a parse error first, as its text and line say more than a mismatch of rows would.
TEST_P(LocalizationCsvTest, ReadsCellsAsWritten) {
    const auto result = LocalizationCsv::Parse(GetParam().text);
    ASSERT_TRUE(result.Ok()) << result.error << " at line " << result.errorLine;
    EXPECT_EQ(CellsOf(result), GetParam().rows);
}

// In DoubledQuotes the three quote marks at the end are one escaped quote and then the closing
// one, which gives say "hi". EmptyCells has three commas and so four cells, the last one after the
// final comma. CR LF ends a row outside quotes, but inside them both characters stay in the cell.
// A quote that is not the first character of its cell is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Quoting, LocalizationCsvTest,
    ::testing::Values(
        CsvCase{"Plain", "Key,English\nA,b\n", {{"Key", "English"}, {"A", "b"}}},
        CsvCase{"CrLfAndNoFinalBreak", "Key,English\r\nA,b", {{"Key", "English"}, {"A", "b"}}},
        CsvCase{"CommaInQuotes", "K,\"one, two\"\n", {{"K", "one, two"}}},
        CsvCase{"DoubledQuotes", "K,\"say \"\"hi\"\"\"\n", {{"K", "say \"hi\""}}},
        CsvCase{"LineBreakInQuotes",
                "K,\"line 1\r\nline 2\"\nL,x\n",
                {{"K", "line 1\r\nline 2"}, {"L", "x"}}},
        CsvCase{"EmptyCells", "K,,\"\",\n", {{"K", "", "", ""}}},
        CsvCase{"BlankLinesDropped", "\nK,v\n\n\nL,w\n", {{"K", "v"}, {"L", "w"}}},
        CsvCase{"ByteOrderMark", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}},
        CsvCase{"Utf8", "K,日本語,Русский\n", {{"K", "日本語", "Русский"}}},
        CsvCase{"StrayQuoteInsideACell", "K,5\" screen\n", {{"K", "5\" screen"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalizationCsvErrorTest, NamesTheLineOfABrokenCell) {
    auto unclosed = LocalizationCsv::Parse("Key,English\nA,ok\nB,\"never closed\nC,x\n");
    EXPECT_FALSE(unclosed.Ok());
    EXPECT_EQ(unclosed.errorLine, 3);
    auto trailing = LocalizationCsv::Parse("Key,English\nA,\"quoted\"tail\n");
    EXPECT_FALSE(trailing.Ok());
    EXPECT_EQ(trailing.errorLine, 2);
}

TEST(LocalizationCsvErrorTest, RowsKnowTheLineTheyStartOn) {
    auto result = LocalizationCsv::Parse("Key\n\"a\nb\"\nc\n");
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[1].line, 2);
    EXPECT_EQ(result.rows[2].line, 4);
}

// Each row has the four cells of the header, with empty ones where a translation is lacking: two
// in OnlyEnglish, three in Nothing, and the Japanese one in Multi.
constexpr const char* kTable =
    "Key,English,French,Japanese\n"
    "Rate_Title,Enjoying it?,Vous aimez ?,楽しんでいますか？\n"
    "OnlyEnglish,Only English,,\n"
    "Nothing,,,\n"
    "Multi,\"one, \"\"two\"\"\nthree\",\"un, deux\",\n";

class LocalizationTest : public ::testing::Test {
  protected:
    // The table is loaded anew for each test because some of them replace it. If the load fails,
    // the ASSERT keeps the test body from running on whatever table was there before.
    void SetUp() override {
        ASSERT_TRUE(Localization::LoadFromText(kTable, "test.csv"));
        Localization::SetCurrentLanguage("English");
    }
    void TearDown() override { Localization::SetCurrentLanguage("English"); }
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguage) {
    EXPECT_EQ(Localization::Translate("Rate_Title"), "Enjoying it?");
    EXPECT_TRUE(Localization::SetCurrentLanguage("Japanese"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
    EXPECT_EQ(Localization::Translate("Rate_Title"), "楽しんでいますか？");
    // Japanese is still current here and its cell for Multi is empty, so the English text comes
    // back.
    EXPECT_EQ(Localization::Translate("Multi"), "one, \"two\"\nthree");
    Localization::SetCurrentLanguage("French");
    EXPECT_EQ(Localization::Translate("Multi"), "un, deux");
}

// Two lookups in French give one log entry; the first lookup in Japanese adds the second. A key
// whose English cell is empty too comes back as itself, so the screen shows something that can be
// searched for.
TEST_F(LocalizationTest, FallsBackToEnglishAndLogsOncePerKeyAndLanguage) {
    Localization::SetCurrentLanguage("French");
    LogCapture log;
    EXPECT_EQ(Localization::Translate("OnlyEnglish"), "Only English");
    EXPECT_EQ(Localization::Translate("OnlyEnglish"), "Only English");
    EXPECT_EQ(log.Count("'OnlyEnglish'"), 1);
    EXPECT_TRUE(log.Contains("French"));
    Localization::SetCurrentLanguage("Japanese");
    EXPECT_EQ(Localization::Translate("OnlyEnglish"), "Only English");
    EXPECT_EQ(log.Count("'OnlyEnglish'"), 2) << "a new language is a new report";
    EXPECT_EQ(Localization::Translate("Nothing"), "Nothing") << "no text at all shows the key";
}

TEST_F(LocalizationTest, AMissingKeyIsLoggedOnceAndShowsTheKey) {
    LogCapture log;
    EXPECT_EQ(Localization::Translate("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(Localization::Translate("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(log.Count("'NoSuchKey'"), 1);
    // Asking for a missing key does not add it to the table.
    EXPECT_FALSE(Localization::HasKey("NoSuchKey"));
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedAndChangesAreAnnounced) {
    // The handler keeps a reference to this local, and the event outlives the test. It must be
    // unsubscribed before the body ends, because TearDown then switches from Japanese to English,
    // which is a change to announce.
    std::vector<std::string> heard;
    const auto token = Localization::LanguageChanged().Subscribe(
        [&](const std::string& l) { heard.push_back(l); });
    LogCapture log;
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(log.Contains("'Klingon'"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    Localization::SetCurrentLanguage("French");
    // Setting the language that is already current announces nothing: three accepted calls leave
    // two entries in heard, and the refused one leaves none.
    Localization::SetCurrentLanguage("French");
    Localization::SetCurrentLanguage("Japanese");
    Localization::LanguageChanged().Unsubscribe(token);
    EXPECT_EQ(heard, (std::vector<std::string>{"French", "Japanese"}));
}

TEST_F(LocalizationTest, ABrokenTableIsLoggedWithItsLineAndTheOldOneStays) {
    LogCapture log;
    EXPECT_FALSE(Localization::LoadFromText("Key,English\nA,\"open\n", "broken.csv"));
    EXPECT_TRUE(log.Contains("broken.csv line 2"));
    // This text is well-formed CSV, but its header starts with Name where Key is required, so the
    // refusal comes after parsing.
    EXPECT_FALSE(Localization::LoadFromText("Name,English\n", "noheader.csv"));
    EXPECT_TRUE(log.Contains("noheader.csv"));
    EXPECT_EQ(Localization::Translate("Rate_Title"), "Enjoying it?");
    EXPECT_FALSE(Localization::Load("/nonexistent/localization.csv"));
    EXPECT_TRUE(log.Contains("/nonexistent/localization.csv"));
}

// A header of 100 012 columns once took 40 s and 857 MB to load: every row held them all.
TEST_F(LocalizationTest, AHeaderOfTooManyColumnsIsRefusedAndTheOldTableStays) {
    std::string header = "Key";
    for (int i = 0; i < 100011; ++i) header += ",L" + std::to_string(i);
    std::string table = header + "\n";
    for (int row = 0; row < 200; ++row) table += "K" + std::to_string(row) + ",x\n";
    LogCapture log;
    EXPECT_FALSE(Localization::LoadFromText(table, "wide.csv"));
    EXPECT_TRUE(log.Contains("wide.csv line 1: a record has more than 256 cells"));
    EXPECT_EQ(Localization::Translate("Rate_Title"), "Enjoying it?");
}

TEST_F(LocalizationTest, ShortRowsAndRepeatedKeysAreReportedWithTheirLines) {
    LogCapture log;
    ASSERT_TRUE(Localization::LoadFromText("Key,English,French\nA,a\nA,again,encore\n", "t.csv"));
    EXPECT_TRUE(log.Contains("t.csv line 2"));
    EXPECT_TRUE(log.Contains("t.csv line 3"));
    EXPECT_EQ(Localization::Translate("A"), "a");
}

// The shipped table: every language column, and every key the game asks for, filled in.
TEST(ShippedLocalizationTableTest, HasEveryLanguageAndEveryKeyTranslated) {
    ASSERT_TRUE(Localization::Load(std::string(SHIELDCLIMB_SOURCE_DIR) +
                                   "/assets/localization/localization.csv"));
    const std::vector<std::string> languages = {"English",
                                                "French",
                                                "German",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Portuguese",
                                                "Russian",
                                                "Spanish",
                                                "Simplified Chinese",
                                                "Traditional Chinese"};
    // The order counts too, as this compares whole vectors.
    EXPECT_EQ(Localization::Languages(), languages);
    std::vector<std::string> keys = {
        "Rate_Title",       "Rate_Message", "Rate_LowRate", "Rate_HighRate", "Rate_Postpone",
        "Rate_Refuse",      "Rate_Button",  "Rate_Cancel",  "Rate_Feedback", "UIHoldToMove",
        "UIReleaseToBlock", "UIStage",      "UITapToStart", "UIRevive",      "UINoThanks",
        "UIClaim",          "UIClaimX3",    "UIGameOver",   "UIClear",       "UISkins",
        "UIOptions",        "UISound",      "UIVibration",  "UILanguage",    "UICredits",
        "UIComingSoon",     "UISpin"};
    // The language names are keys themselves and need a text in each language: 27 keys and 11
    // names looked up in 11 languages make 418 translations.
    keys.insert(keys.end(), languages.begin(), languages.end());
    LogCapture log;
    for (const auto& language : languages) {
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        for (const auto& key : keys) {
            EXPECT_TRUE(Localization::HasKey(key)) << key;
            EXPECT_FALSE(Localization::Translate(key).empty()) << key << " in " << language;
        }
    }
    // This is what catches an untranslated cell: the lookup falls back to English, so the text is
    // not empty, but the fallback is logged. The message after << is evaluated only on failure, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    Localization::SetCurrentLanguage("Russian");
    EXPECT_EQ(Localization::Translate("UISound"), "Звук");
    // No fixture resets the language for this test, so it does so itself.
    Localization::SetCurrentLanguage("English");
}

struct LocaleCase {
    const char* tag;
    const char* language;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.tag;
}

class DeviceLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLocaleTest, MapsToTheTablesLanguageName) {
    EXPECT_EQ(DeviceLocale::LanguageName(GetParam().tag), GetParam().language) << GetParam().tag;
}

// Hyphen and underscore both separate the parts, letter case does not matter, and an encoding
// after a dot or a modifier after @ is ignored. For Chinese a script outranks the region:
// zh-hant-cn is Traditional although zh_CN is Simplified, and zh-Hans-HK is Simplified although
// zh_HK is Traditional. Without either, zh is Simplified. A language the table lacks, such as nl,
// gives English.
INSTANTIATE_TEST_SUITE_P(
    Tags, DeviceLocaleTest,
    ::testing::Values(
        LocaleCase{"fr_FR.UTF-8", "French"}, LocaleCase{"fr_CA", "French"},
        LocaleCase{"de_DE@euro", "German"}, LocaleCase{"de-AT", "German"},
        LocaleCase{"it_IT", "Italian"}, LocaleCase{"ja_JP.UTF-8", "Japanese"},
        LocaleCase{"ko_KR", "Korean"}, LocaleCase{"pt_BR", "Portuguese"},
        LocaleCase{"pt_PT", "Portuguese"}, LocaleCase{"ru_RU.KOI8-R", "Russian"},
        LocaleCase{"es_ES", "Spanish"}, LocaleCase{"es-419", "Spanish"},
        LocaleCase{"zh_CN.UTF-8", "Simplified Chinese"}, LocaleCase{"zh_SG", "Simplified Chinese"},
        LocaleCase{"zh-Hans", "Simplified Chinese"}, LocaleCase{"zh-Hans-HK", "Simplified Chinese"},
        LocaleCase{"zh", "Simplified Chinese"}, LocaleCase{"zh_TW.UTF-8", "Traditional Chinese"},
        LocaleCase{"zh_HK", "Traditional Chinese"}, LocaleCase{"zh_MO", "Traditional Chinese"},
        LocaleCase{"zh-Hant", "Traditional Chinese"},
        LocaleCase{"zh-hant-cn", "Traditional Chinese"}, LocaleCase{"en_US.UTF-8", "English"},
        LocaleCase{"nl_NL", "English"}, LocaleCase{"", "English"},
        LocaleCase{"garbage-__-", "English"}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) {
        const auto& p = info.param;
        // GoogleTest needs unique parameter names of letters, digits and underscores, and the tags
        // contain dots, hyphens and @.
        return std::string(test::SpelledName(p.tag));
    });

class DeviceLocaleEnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // Copied into a string before the variable is unset, since the pointer from getenv
            // need not stay valid after that. nullopt records that the variable was not set at
            // all, so that TearDown unsets it again instead of leaving it empty.
            saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
        DeviceLocale::SetPreferred("");
    }
    // saved_ is filled in this order, and TearDown pairs the two by index.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// Variables are added from the weakest to the strongest and the earlier ones stay set, so each new
// answer shows that the later variable outranks them: LANG, LC_MESSAGES, LC_ALL, LANGUAGE. The
// environment is read again at each call.
TEST_F(DeviceLocaleEnvironmentTest, TheFirstVariableThatNamesALanguageWins) {
    EXPECT_EQ(Localization::DeviceLanguage(), "English") << "nothing set";
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Localization::DeviceLanguage(), "German");
    ::setenv("LC_MESSAGES", "it_IT", 1);
    EXPECT_EQ(Localization::DeviceLanguage(), "Italian");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Localization::DeviceLanguage(), "Italian") << "C says nothing about a language";
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Localization::DeviceLanguage(), "Korean");
    ::setenv("LANGUAGE", "zh_TW:zh_CN:en", 1);
    // LANGUAGE is a list separated by colons, and its first entry, zh_TW, decides.
    EXPECT_EQ(Localization::DeviceLanguage(), "Traditional Chinese");
}

TEST_F(DeviceLocaleEnvironmentTest, ThePlatformsPreferenceOverridesTheEnvironment) {
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    DeviceLocale::SetPreferred("ja-JP");
    // Current gives the tag as it was set; DeviceLanguage turns it into the table's name for the
    // language.
    EXPECT_EQ(DeviceLocale::Current(), "ja-JP");
    EXPECT_EQ(Localization::DeviceLanguage(), "Japanese");
    DeviceLocale::SetPreferred("");
    EXPECT_EQ(Localization::DeviceLanguage(), "French");
}

}  // namespace
}  // namespace sc
