/*
 * Drives the map tool through its buttons and inputs to save, load and preview a level, and checks
 * the saved file, the log, the tower and the loaded scenes. A test builds a tower and adds an
 * enemy, clicks by widget name, and lets time pass with Step or StepUntil before it looks at the
 * result. The preview runs the Master scene on the edited level, and the tool panel's toggle ends
 * it and brings editing back.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "levels/level_mgr.h"
#include "tests/maptool/map_tool_fixture.h"

namespace sc::test {

namespace {

// The parameter is the typed name and whether the confirm button may then be pressed.
class SaveNameTest : public MapToolFixture,
                     public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// Returns values and not floor pointers, so a list taken before the tower is cleared can be
// compared with the floors built later.
std::vector<CASTLE_CATEGORY> KindsOf(const std::vector<Castle*>& floors) {
    std::vector<CASTLE_CATEGORY> kinds;
    for (const Castle* floor : floors) kinds.push_back(floor->m_castleCategory);
    return kinds;
}

std::vector<LADDER_CATEGORY> LaddersOf(const std::vector<Castle*>& floors) {
    std::vector<LADDER_CATEGORY> ladders;
    for (const Castle* floor : floors) ladders.push_back(floor->m_ladderCategory);
    return ladders;
}

}  // namespace

TEST_P(SaveNameTest, TheConfirmWaitsForAStageName) {
    // The tower and the enemy are in place first, so the name is the only thing that differs
    // between the cases.
    BuildTower(4);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", GetParam().first);
    Step(0.05f);
    EXPECT_EQ(Interactable("SaveConfirm"), GetParam().second) << GetParam().first;
}

// The name must start with "Stage_", capital included. The last two have that start and still
// fail, one for its path characters and one for its space.
INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest,
                         ::testing::Values(std::pair{"castle_01", false},
                                           std::pair{"stage_castle", false},
                                           std::pair{"Stage_castle_01", true},
                                           std::pair{"Stage_../../escape", false},
                                           std::pair{"Stage_a b", false}));

TEST_F(MapToolFixture, ATowerOfSixSavesFiveWallsAndItsTopWithNormalLadders) {
    BuildTower(6);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_six");
    LogCapture log;
    Click("SaveConfirm");
    // This has to hold before the file is read below. The message is matched letter for letter,
    // spelling included.
    ASSERT_TRUE(log.Contains("Succesfully saved level at <" + data->String() +
                             "/Tolvek/Stages/Stage_six.txt>"));
    EXPECT_FALSE(Shown("SavePanel"));
    const auto saved = nlohmann::json::parse(ReadFile(StagesFolder() / "Stage_six.txt"));
    EXPECT_EQ(saved.at("iTowerHeight"), 6);
    // Six floors are five walls and a foothold on top. The ladder list has six entries too, so
    // both lists have one entry per floor.
    EXPECT_EQ(saved.at("listCastleCategory"),
              nlohmann::json({"CASTLE", "CASTLE", "CASTLE", "CASTLE", "CASTLE", "FOOTHOLD"}));
    EXPECT_EQ(saved.at("listLadderCategory"),
              nlohmann::json(std::vector<std::string>(6, "NORMAL")));
    EXPECT_EQ(saved.at("EnemyData").at("m_category"), "ARCHER");
}

TEST_F(MapToolFixture, AHeightThatDoesNotMatchTheTowerRefusesTheSave) {
    BuildTower(6);
    AddEnemy();
    // The typed height now says 4 while six floors stand. The save must write no file and leave
    // the panel open.
    Type("TowerHeightInput", "4");
    Click("Save");
    Type("SaveLevelNameInput", "Stage_short");
    LogCapture log;
    Click("SaveConfirm");
    EXPECT_TRUE(log.Contains("Height is different with castleCount!!!!"));
    EXPECT_FALSE(std::filesystem::exists(StagesFolder() / "Stage_short.txt"));
    EXPECT_TRUE(Shown("SavePanel"));
}

TEST_F(MapToolFixture, LoadingAMissingNameLogsAndChangesNothing) {
    BuildTower(5);
    AddEnemy();
    Click("Load");
    Type("LoadLevelNameInput", "Stage_nowhere");
    LogCapture log;
    Click("LoadConfirm");
    // Gives a load that was started by mistake time to show itself before the state is checked.
    Step(0.2f);
    EXPECT_TRUE(log.Contains("Can't find <Stage_nowhere> level"));
    EXPECT_TRUE(Shown("LoadPanel"));
    EXPECT_EQ(ui->m_towerHeightInput->GetText(), "5");
    EXPECT_EQ(Floors().size(), 5u);
    EXPECT_TRUE(LevelDataMgr::getInstance()->GetEnemyData());
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
}

TEST_F(MapToolFixture, ASavedLevelLoadsBackAndThePreviewPlaysTheSameCastle) {
    BuildTower(6);
    // Each right click moves a floor on to its next kind, so one click makes floor 3 a SPEAR and
    // two make floor 5 a ROLLER. With the ladder of floor 4 changed as well, a load that fell back
    // to defaults would not match.
    ClickFloor(3, kRight);  // SPEAR
    ClickFloor(5, kRight);
    ClickFloor(5, kRight);   // ROLLER
    ClickFloor(4, kMiddle);  // a moving ladder
    AddEnemy();
    // Taken before the save, as the tower that every later stage of the trip is compared with.
    const auto kinds = KindsOf(Floors());
    const auto ladders = LaddersOf(Floors());
    Click("Save");
    Type("SaveLevelNameInput", "Stage_trip");
    Click("SaveConfirm");

    Click("NewLevel");
    StepUntil([&] { return !ui->m_bIsNowPlay; }, 5.0f);
    Step(0.1f);
    // The tower and the enemy must be gone here, or the comparisons after the load could pass on
    // what was left over.
    ASSERT_TRUE(Floors().empty());
    ASSERT_FALSE(LevelDataMgr::getInstance()->GetEnemyData());

    Click("Load");
    Step(0.05f);
    Click("LevelFile");  // the one listed file puts its name into the load input
    EXPECT_EQ(ui->m_loadLevelNameInput->GetText(), "Stage_trip");
    Click("LoadConfirm");
    StepUntil([&] { return !ui->m_bIsNowPlay; }, 5.0f);
    Step(0.6f);
    // One refresh wait: the preview it needed has ended and the tools are back in view.
    EXPECT_TRUE(ui->m_bIsToolPanelExpanded);
    EXPECT_FLOAT_EQ(ui->m_toolPanel->GetTransform().LocalPosition().y, MapToolUI::kExpandedY);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_EQ(ui->m_towerHeightInput->GetText(), "6");
    EXPECT_EQ(ui->m_saveLevelNameInput->GetText(), "Stage_trip");
    EXPECT_EQ(EnemyLabel().text, "ARCHER");
    EXPECT_EQ(KindsOf(Floors()), kinds);
    EXPECT_EQ(LaddersOf(Floors()), ladders);

    Click("PreviewPlay");
    // The wait is for the preview's load to finish; the step after it lets the tool panel slide to
    // its collapsed place.
    StepUntil([&] { return ui->m_bIsLoadDone; }, 5.0f);
    Step(0.6f);
    ASSERT_TRUE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_EQ(KindsOf(Floors()), kinds);
    EXPECT_EQ(LaddersOf(Floors()), ladders);
    EXPECT_EQ(TolvekUtils::GetLevelMgr()->EnemyCount(), 1);
    EXPECT_FLOAT_EQ(ui->m_toolPanel->GetTransform().LocalPosition().y, MapToolUI::kCollapsedY);
    // The preview stops at the lobby and doesn't start the game by itself.
    auto* panels = GameObject::Find("UI")->GetComponent<MasterUIManager>();
    EXPECT_EQ(panels->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);

    // Opening the tool panel again is what ends the preview: the Master scene goes and the edited
    // tower stays.
    Click("ToolPanelToggle");
    Step(0.6f);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_FALSE(ui->m_bIsNowPlay);
    EXPECT_EQ(KindsOf(Floors()), kinds) << "editing goes on with the same tower";
}

TEST_F(MapToolFixture, ADeathInThePreviewShowsNoPanelAndTheToolsEndIt) {
    BuildTower(4);
    AddEnemy();
    Click("PreviewPlay");
    StepUntil([&] { return ui->m_bIsLoadDone; }, 5.0f);
    auto* master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    auto* panels = GameObject::Find("UI")->GetComponent<MasterUIManager>();
    // The preview waits in the lobby, so the game has to be started before it can be lost.
    master->GameStart();
    Step(0.5f);
    master->GameOver();
    Step(0.5f);
    // The panel from before the death is still the current one, so no result panel covers the
    // preview.
    EXPECT_EQ(panels->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    Click("ToolPanelToggle");
    Step(0.6f);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    // The time scale is shared with the tools, so a value left over from the ended game would
    // change the speed of editing.
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(TolvekUtils::GetLevelSceneRoot()->GetChild(1)->ChildCount(), 1)
        << "the enemy is back on the top";
}

TEST_F(MapToolFixture, EverySaveIsFollowedByTheBotsVerdict) {
    BuildTower(4);
    AddEnemy();
    Click("SetPattern");
    // The first click on Record starts the recording and the second ends it, so the pattern holds
    // one shot, fired about two seconds in.
    Click("Record");
    Step(2.0f);
    Click("FireButton");
    Click("Record");
    Click("ClosePattern");
    Click("Save");
    Type("SaveLevelNameInput", "Stage_easy");
    Click("SaveConfirm");
    // Checked straight after the confirm and before any waiting, so the save itself must have
    // started the run.
    EXPECT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Running);
    WaitForVerdict();
    ASSERT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Done) << ui->Verdict().Line();
    EXPECT_TRUE(ui->Verdict().Beaten()) << ui->Verdict().Line();
    // Only this part of the label is searched for, so the text around it may change, but the count
    // of 5 of 5 may not.
    EXPECT_NE(ui->m_verdictLabel->text.find("beaten by the bot in 5 of 5 runs"), std::string::npos)
        << ui->m_verdictLabel->text;
}

}  // namespace sc::test
