/*
 * Checks what the editor's status line says, whether it fits, and when it clears. One
 * parameterized test words every message through Localization and measures it in the real label,
 * once per language. The others type, click and tick through the map tool's fixture, then read
 * Status(). The current language is shared through Localization's static functions, so a message
 * depends on the language set at the moment it is worded.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/localization.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/support/language_param.h"

namespace sc::test {

namespace {

// A rejection by the fairness check: the rule's finding, then how the person fared.
std::string Verdict(const std::string& name, const std::string& finding) {
    // The text is put together from the inside out: the failed run fills MapToolLostTo, that
    // follows the finding and a semicolon, and the whole goes into MapToolUnfair as a single
    // value.
    return name + ": " + Localization::Translate("MapToolBotCheck") + " " +
           Localization::Fill(
               "MapToolUnfair",
               {finding + "; " + Localization::Fill("MapToolBeaten", {"4", "10", "11.5"}) + " " +
                Localization::Fill("MapToolLostTo",
                                   {Localization::Fill("MapToolFailRoller", {"12"})})});
}

// Every message the status line can show, with the longest values it is given in practice:
// a long level name, a reader's problem naming a field, a verdict of each kind with a lost run.
std::vector<std::string> Messages() {
    // Translation happens while this function runs and plain strings are returned, so it has to be
    // called after the language is set.
    const std::string name = "Stage_castle_tower_12";
    // The trap's name is itself translated, so its length varies with the language like the
    // sentence around it.
    const std::string roller = Localization::Translate("MapToolRollerTrap");
    // The values are passed as a list without names, so their order matters: "12" comes first for
    // MapToolRuleShot but second for MapToolRuleKnockBack.
    std::vector<std::string> verdicts = {
        Verdict(name, Localization::Fill("MapToolRuleShot", {"12", "38", "0.17", "0.55"})),
        Verdict(name, Localization::Fill("MapToolRuleTrap", {roller, "38", "0.17", "0.55"})),
        Verdict(name, Localization::Fill("MapToolRuleTrapBeforeShot",
                                         {roller, "38", "0.17", "12", "0.55"})),
        Verdict(name, Localization::Fill("MapToolRuleKnockBack", {"38", "12", "0.17", "0.55"})),
        Verdict(name, Localization::Fill("MapToolRuleExposed", {"38", "0.17", "12", "0.55"})),
    };
    // The two problem texts are plain literals and stay English in every language. The saved and
    // checking texts are joined, because together they have to fit the line at once.
    std::vector<std::string> messages = {
        Localization::Fill("MapToolNotFound", {name}),
        Localization::Fill("MapToolLoadFailed",
                           {name, "listCastleCategory[3]: \"TOWER\" is not a floor kind"}),
        Localization::Fill("MapToolLoaded", {name}),
        Localization::Fill("MapToolSaveFailed", {name, "the file could not be written"}),
        Localization::Fill("MapToolSaved", {name}) + " " +
            Localization::Translate("MapToolChecking"),
        Localization::Fill("MapToolHeightMismatch", {"12", "40"}),
        Localization::Fill("MapToolHeightRange", {"40"}),
        Localization::Translate("MapToolNeedTower"),
        Localization::Translate("MapToolNeedTowerAndEnemy"),
        Localization::Translate("MapToolNeedEnemy"),
        Localization::Translate("MapToolNeedStop"),
    };
    messages.insert(messages.end(), verdicts.begin(), verdicts.end());
    return messages;
}

// Adds nothing to its base; it gives the test below a suite name to be instantiated under.
class MapToolStatusLanguages : public MapToolLanguageTest {};

}  // namespace

TEST_P(MapToolStatusLanguages, EveryMessageFitsTheLineWithTheWindowsFonts) {
    // A false result is accepted for English alone. For another language it ends the test, since
    // the messages would otherwise be measured in the wrong words.
    ASSERT_TRUE(Localization::SetCurrentLanguage(GetParam()) || GetParam() == "English");
    Text& label = *Status().m_label;
    for (const std::string& message : Messages()) {
        // Show takes a function that words the message, not the text itself. The lambda holds its
        // own copy of the string, so it does not depend on the loop variable.
        Status().Show(MapToolStatusLine::Kind::Error, [message] { return message; });
        EXPECT_TRUE(label.FitsAt(label.FittedFontSize())) << message;
        // Fitting alone could be reached by shrinking the text without limit, so the fitted size
        // also needs a floor.
        EXPECT_GE(label.FittedFontSize(), 20.0f) << message << " is too small to read";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MapToolStatusLanguages,
                         ::testing::ValuesIn(Localization::Languages()), LanguageTestName);

// The tower and enemy come first because without them the line has a hint to show, as the last
// check demonstrates.
TEST_F(MapToolFixture, TheStatusLineIsHiddenUntilThereIsSomethingToTell) {
    BuildTower(4);
    AddEnemy();
    EXPECT_FALSE(Shown("StatusStrip"));
    Click("Load");
    Type("LoadLevelNameInput", "Stage_nowhere");
    Click("LoadConfirm");
    EXPECT_TRUE(Shown("StatusStrip"));
    EXPECT_EQ(Status().m_label->color, MapToolStatusLine::kErrorColor);
    Click("LoadCancel");
    Click("NewLevel");
    StepUntil([&] { return !ui->IsNowPlay(); }, 5.0f);
    engine.Tick(kFrame);
    // A standing hint does not count as a message: HasMessage() is false while Message() still
    // returns text.
    EXPECT_FALSE(Status().HasMessage()) << "a new level starts with a clear line";
    EXPECT_EQ(Status().Message(), "To preview or save, build a tower and add an enemy")
        << "but for why it cannot be saved yet";
}

// What the line says is about the tower as it stood: a later good Build takes a refusal away,
// and an edit of the tower takes away the bot's verdict on the saved one.
TEST_F(MapToolFixture, ARefusalGoesWithTheNextBuildAndAVerdictWithTheNextEdit) {
    // 41 is one more than the highest tower allowed.
    Type("TowerHeightInput", "41");
    Click("HeightConfirm");
    ASSERT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
    BuildTower(4);
    EXPECT_FALSE(Status().HasMessage()) << Status().Message();

    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_judged");
    Click("SaveConfirm");
    WaitForVerdict();
    ASSERT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Done);
    // Makes sure the verdict is on the line before the edit; without this, the empty line
    // afterwards would prove nothing.
    ASSERT_NE(Status().Message().find("Fairness check"), std::string::npos) << Status().Message();
    ClickFloor(3, kRight);
    EXPECT_FALSE(Status().HasMessage()) << Status().Message();
    // A check still running when the tower changes says nothing when it ends.
    Click("Save");
    Click("SaveConfirm");
    // The edit follows the save with no wait for the verdict, so it is meant to catch the check
    // before it ends.
    ClickFloor(3, kRight);
    EXPECT_NE(ui->Verdict().GetState(), LevelVerdictProcess::State::Running);
    // Half a second gives a late result time to appear if it had not been dropped.
    Step(0.5f);
    EXPECT_FALSE(Status().HasMessage()) << Status().Message();
}

TEST_F(MapToolFixture, AMessageIsWordedAgainInTheNewLanguage) {
    Type("TowerHeightInput", "41");
    Click("HeightConfirm");
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors");
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    // Nothing is shown anew here: a tick after the language change is enough to reword the message
    // already on the line.
    engine.Tick(kFrame);
    EXPECT_EQ(Status().Message(), "Ein Turm hat 1 bis 40 Stockwerke");
    Localization::SetCurrentLanguage("English");
    engine.Tick(kFrame);
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors");
}

}  // namespace sc::test
