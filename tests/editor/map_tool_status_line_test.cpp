#include <memory>
#include <string>
#include <vector>

#include "engine/platform/localization.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/support/language_param.h"

namespace sc::test {

namespace {

// Every message the status line can show, with the longest values it is given in practice:
// a long level name, a reader's problem naming a field, a verdict with a lost run.
std::vector<std::string> Messages() {
    const std::string name = "Stage_castle_tower_12";
    const std::string verdict =
        name + ": " + Localization::Translate("MapToolBotCheck") + " " +
        Localization::Fill("MapToolBeaten", {"4", "5", "11.5"}) + " " +
        Localization::Fill("MapToolLostTo", {Localization::Fill("MapToolFailRoller", {"12"})});
    return {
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
        verdict,
    };
}

class MapToolStatusLanguages : public MapToolLanguageTest {};

}  // namespace

TEST_P(MapToolStatusLanguages, EveryMessageFitsTheLineWithTheWindowsFonts) {
    ASSERT_TRUE(Localization::SetCurrentLanguage(GetParam()) || GetParam() == "English");
    Text& label = *Status().m_label;
    for (const std::string& message : Messages()) {
        Status().Show(MapToolStatusLine::Kind::Error, [message] { return message; });
        EXPECT_TRUE(label.FitsAt(label.FittedFontSize())) << message;
        EXPECT_GE(label.FittedFontSize(), 20.0f) << message << " is too small to read";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MapToolStatusLanguages,
                         ::testing::ValuesIn(Localization::Languages()), LanguageTestName);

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
    StepUntil([&] { return !ui->m_bIsNowPlay; }, 5.0f);
    engine.Tick(kFrame);
    EXPECT_FALSE(Status().HasMessage()) << "a new level starts with a clear line";
    EXPECT_EQ(Status().Message(), "To preview or save, build a tower and add an enemy")
        << "but for why it cannot be saved yet";
}

TEST_F(MapToolFixture, AMessageIsWordedAgainInTheNewLanguage) {
    Type("TowerHeightInput", "41");
    Click("HeightConfirm");
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors");
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    engine.Tick(kFrame);
    EXPECT_EQ(Status().Message(), "Ein Turm hat 1 bis 40 Stockwerke");
    Localization::SetCurrentLanguage("English");
    engine.Tick(kFrame);
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors");
}

}  // namespace sc::test
