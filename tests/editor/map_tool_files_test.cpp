/*
 * Drives the map tool's saving, loading and previewing through its own buttons and input fields,
 * then compares the level files on disk, the status line and the live tower with what is expected.
 * A typical test builds a tower, adds an enemy, types a name into a panel and clicks its confirm
 * button. Refreshes and previews run over several frames, so the tests step the engine before
 * looking at the result. A save also starts the fairness check as a process of its own, and the
 * tests that read its outcome wait for it first.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/child_slots.h"
#include "engine/core/scene.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "stage/level_mgr.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/support/case_names.h"

namespace sc::test {

namespace {

// The pair holds the name to type and whether the confirm button must accept it.
class SaveNameTest : public MapToolFixture,
                     public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// Copies the categories out by value, so a snapshot can still be compared after the floors it came
// from have been cleared and rebuilt.
std::vector<CASTLE_CATEGORY> KindsOf(const std::vector<Castle*>& floors) {
    std::vector<CASTLE_CATEGORY> kinds;
    for (const Castle* floor : floors) kinds.push_back(floor->m_castleCategory);
    return kinds;
}

// The ladder counterpart of KindsOf, kept by value for the same reason.
std::vector<LADDER_CATEGORY> LaddersOf(const std::vector<Castle*>& floors) {
    std::vector<LADDER_CATEGORY> ladders;
    for (const Castle* floor : floors) ladders.push_back(floor->LadderCategory());
    return ladders;
}

}  // namespace

// The tower and the enemy are the same in each case, so the name is what decides between an open
// and a closed confirm button.
TEST_P(SaveNameTest, TheConfirmWaitsForAStageName) {
    BuildTower(4);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", GetParam().first);
    Step(0.05f);
    EXPECT_EQ(Interactable("SaveConfirm"), GetParam().second) << GetParam().first;
}

// The accepted name starts with "Stage_" in exactly that case. A missing prefix, a lower-case one,
// path parts that would lead out of the folder and a space are each refused.
INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest,
                         ::testing::Values(std::pair{"castle_01", false},
                                           std::pair{"stage_castle", false},
                                           std::pair{"Stage_castle_01", true},
                                           std::pair{"Stage_../../escape", false},
                                           std::pair{"Stage_a b", false}),
                         [](const ::testing::TestParamInfo<std::pair<const char*, bool>>& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so a typed name with slashes, dots or spaces can't be used as
                             // it stands.
                             const auto& p = info.param;
                             return std::string(SpelledName(p.first));
                         });

TEST_F(MapToolFixture, ATowerOfSixSavesFiveWallsAndItsTopWithNormalLadders) {
    BuildTower(6);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_six");
    // The capture has to exist before the click, since the line it looks for is logged while the
    // save runs.
    LogCapture log;
    Click("SaveConfirm");
    ASSERT_TRUE(log.Contains("Succesfully saved level at <" + data->String() +
                             "/Tolvek/Stages/Stage_six.txt>"));
    EXPECT_FALSE(Shown("SavePanel"));
    EXPECT_TRUE(Shown("StatusStrip"));
    // rfind with position 0 matches only at the start of the string, so this is a "starts with"
    // test that leaves the rest of the message open.
    EXPECT_EQ(Status().Message().rfind("Saved Stage_six: the bot is trying the level", 0), 0u)
        << Status().Message();
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Success);
    const auto saved = nlohmann::json::parse(ReadFile(StagesFolder() / "Stage_six.txt"));
    EXPECT_EQ(saved.at("iTowerHeight"), 6);
    // A height of 6 counts the top: five CASTLE walls and the FOOTHOLD, which comes last in the
    // list. The ladder list has an entry for each of the six floors, the top included.
    EXPECT_EQ(saved.at("listCastleCategory"),
              nlohmann::json({"CASTLE", "CASTLE", "CASTLE", "CASTLE", "CASTLE", "FOOTHOLD"}));
    EXPECT_EQ(saved.at("listLadderCategory"),
              nlohmann::json(std::vector<std::string>(6, "NORMAL")));
    EXPECT_EQ(saved.at("EnemyData").at("m_category"), "ARCHER");
}

TEST_F(MapToolFixture, AHeightThatDoesNotMatchTheTowerRefusesTheSave) {
    BuildTower(6);
    AddEnemy();
    // Only the text of the height field changes here. The tower isn't built again, so it keeps 6
    // floors while the field says 4, and the save has to notice the difference.
    Type("TowerHeightInput", "4");
    Click("Save");
    Type("SaveLevelNameInput", "Stage_short");
    LogCapture log;
    Click("SaveConfirm");
    EXPECT_TRUE(log.Contains("Height is different with castleCount!!!!"));
    // A refusal must come before anything is written, or a level whose height and floor lists
    // disagree would be left on disk.
    EXPECT_FALSE(std::filesystem::exists(StagesFolder() / "Stage_short.txt"));
    EXPECT_TRUE(Shown("SavePanel"));
    EXPECT_TRUE(Shown("StatusStrip")) << "the refusal shows over the open panel";
    EXPECT_EQ(Status().Message(), "Not saved: the height is 4 but the tower has 6 floors");
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
}

// One failing load: what is on disk, what is typed, and the two places where the failure must be
// reported.
struct BadLoad {
    const char* name;
    const char* typed;    // the load name
    const char* file;     // written as Stage_broken.txt first, when set
    const char* logLine;  // what the editor or the store says
    const char* status;   // how the status line starts
};

class BadLoadTest : public MapToolFixture, public ::testing::WithParamInterface<BadLoad> {};

// The five floors and the enemy are there to be lost: a load that cleared the editor before
// finding the fault would show up in the height field, the floor count or the enemy data.
TEST_P(BadLoadTest, LogsAndChangesNothing) {
    if (GetParam().file) {
        // Nothing has been saved in this test, so the stages folder is made here before the file
        // is written into it.
        std::filesystem::create_directories(StagesFolder());
        std::ofstream(StagesFolder() / "Stage_broken.txt") << GetParam().file;
    }
    BuildTower(5);
    AddEnemy();
    Click("Load");
    Type("LoadLevelNameInput", GetParam().typed);
    LogCapture log;
    Click("LoadConfirm");
    Step(0.2f);
    // The log line may be matched anywhere in the captured text, while the status message must
    // begin with its expected text. The two can therefore be worded differently for the same
    // failure.
    EXPECT_TRUE(log.Contains(GetParam().logLine)) << GetParam().logLine;
    EXPECT_EQ(Status().Message().rfind(GetParam().status, 0), 0u) << Status().Message();
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
    EXPECT_TRUE(Shown("StatusStrip"));
    EXPECT_TRUE(Shown("LoadPanel"));
    EXPECT_EQ(ui->m_towerHeightInput->GetText(), "5");
    EXPECT_EQ(Floors().size(), 5u);
    EXPECT_TRUE(LevelDataMgr::getInstance()->GetEnemyData());
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, BadLoadTest,
    ::testing::Values(BadLoad{"MissingName", "Stage_nowhere", nullptr,
                              "Can't find <Stage_nowhere> level",
                              "Can't find the level Stage_nowhere"},
                      // A name is a whole file name, not the start of one.
                      BadLoad{"OnlyTheStartOfAName", "Stage_bro", "{}",
                              "Can't find <Stage_bro> level", "Can't find the level Stage_bro"},
                      BadLoad{"OnlyThePrefix", "Stage_", "{}", "Can't find <Stage_> level",
                              "Can't find the level Stage_"},
                      // One range of floors: the editor's Build, its files and the game's.
                      BadLoad{"FiftyFloors", "Stage_broken",
                              R"({"iTowerHeight": 50, "EnemyData": null,
                                  "listCastleCategory": [], "listLadderCategory": []})",
                              "a tower has 1 to 40 floors",
                              "Can't load Stage_broken: \"iTowerHeight\" 50 is out of range: a "
                              "tower has 1 to 40 floors"},
                      BadLoad{"NoFloors", "Stage_broken",
                              R"({"iTowerHeight": 0, "EnemyData": null,
                                  "listCastleCategory": [], "listLadderCategory": []})",
                              "a tower has 1 to 40 floors",
                              "Can't load Stage_broken: \"iTowerHeight\" 0 is out of range"},
                      BadLoad{"BrokenFile", "Stage_broken", "{\"iTowerHeight\": \"six\"}",
                              "Can't load level at <", "Can't load Stage_broken: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving over a level that is not the one being edited asks first; the edited level's own file
// (loaded or saved under that name before) is saved over without a question.
TEST_F(MapToolFixture, SavingOverAnotherLevelAsksFirstAndKeepsItUnlessReplaced) {
    BuildTower(6);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_mine");
    Click("SaveConfirm");
    // The whole text is kept, so that a cancelled overwrite can be checked for any change at all,
    // not only in the height.
    const std::string mine = ReadFile(StagesFolder() / "Stage_mine.txt");
    ASSERT_FALSE(mine.empty());
    EXPECT_FALSE(Shown("OverwritePanel")) << "a new name asks nothing";

    // Starting a new level drops the tie to Stage_mine. Without this step the next save under that
    // name would count as the edited level's own file and ask nothing.
    Click("NewLevel");
    Step(0.6f);
    // Three floors against the saved six, so iTowerHeight alone tells which of the two levels the
    // file holds later on.
    BuildTower(3);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_mine");
    Click("SaveConfirm");
    ASSERT_TRUE(Shown("OverwritePanel"));
    EXPECT_EQ(GameObject::Find("OverwritePanel")
                  ->GetTransform()
                  .Find("Window/Question")
                  ->GetGameObject()
                  .GetComponent<Text>()
                  ->text,
              "Stage_mine is already saved. Saving replaces it.");
    Click("OverwriteCancel");
    EXPECT_FALSE(Shown("OverwritePanel"));
    EXPECT_TRUE(Shown("SavePanel")) << "another name can be typed";
    EXPECT_EQ(ReadFile(StagesFolder() / "Stage_mine.txt"), mine);

    // The save panel stayed open with Stage_mine still in its field, so confirming again raises
    // the same question without typing the name.
    Click("SaveConfirm");
    Click("OverwriteConfirm");
    EXPECT_FALSE(Shown("SavePanel"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(StagesFolder() / "Stage_mine.txt")).at("iTowerHeight"),
              3);
    // Saved under that name now, the level saves there again without a question.
    ClickFloor(2, kRight);
    // The name field keeps Stage_mine after the save, so no typing is needed. Clicked floor 2 of
    // this three-floor tower is read back at index 0 of the saved list, whose last entry is the
    // top: the two count in opposite directions.
    Click("Save");
    Click("SaveConfirm");
    EXPECT_FALSE(Shown("OverwritePanel"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(StagesFolder() / "Stage_mine.txt"))
                  .at("listCastleCategory")
                  .at(0),
              "SPEAR");
}

TEST_F(MapToolFixture, ANameCutToTheFieldsLengthSaysSo) {
    BuildTower(4);
    AddEnemy();
    Click("Save");
    // "Stage_" and 70 letters make 76 characters. The field keeps the first 64 and drops 12, and
    // the cut must be reported, because the level would otherwise be saved under a name the player
    // didn't type.
    Type("SaveLevelNameInput", "Stage_" + std::string(70, 'a'));
    EXPECT_EQ(ui->m_saveLevelNameInput->GetText().size(), 64u);
    EXPECT_EQ(Status().Message(), "A level name has at most 64 characters: the rest was left out");
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
}

TEST_F(MapToolFixture, ASavedLevelLoadsBackAndThePreviewPlaysTheSameCastle) {
    BuildTower(6);
    ClickFloor(3, kRight);  // SPEAR
    // Right clicks step through the kinds: the first turns a wall into SPEAR, the second turns
    // that into ROLLER. With a moving ladder as well, the tower differs from a freshly built one,
    // so a load that fell back to defaults would be caught.
    ClickFloor(5, kRight);
    ClickFloor(5, kRight);   // ROLLER
    ClickFloor(4, kMiddle);  // a moving ladder
    AddEnemy();
    // Taken before the save and compared three times below: after the load, during the preview and
    // after it ends.
    const auto kinds = KindsOf(Floors());
    const auto ladders = LaddersOf(Floors());
    Click("Save");
    Type("SaveLevelNameInput", "Stage_trip");
    Click("SaveConfirm");

    Click("NewLevel");
    // The editor must be seen empty before the load, or floors left over from the first tower
    // could pass for loaded ones.
    StepUntil([&] { return !ui->IsNowPlay(); }, 5.0f);
    Step(0.1f);
    ASSERT_TRUE(Floors().empty());
    ASSERT_FALSE(LevelDataMgr::getInstance()->GetEnemyData());

    Click("Load");
    Step(0.05f);
    Click("LevelFile");  // the one listed file puts its name into the load input
    EXPECT_EQ(ui->m_loadLevelNameInput->GetText(), "Stage_trip");
    Click("LoadConfirm");
    StepUntil([&] { return !ui->IsNowPlay(); }, 5.0f);
    // Gives the tool panel time to slide back, since its height is compared with the fully
    // expanded position below.
    Step(0.6f);
    EXPECT_EQ(Status().Message(), "Loaded Stage_trip");
    EXPECT_TRUE(Shown("StatusStrip")) << "back in view once the refresh has ended";
    // One refresh wait: the preview it needed has ended and the tools are back in view.
    EXPECT_TRUE(ui->IsToolPanelExpanded());
    EXPECT_FLOAT_EQ(ui->m_toolPanel->GetTransform().LocalPosition().y, ui->ExpandedY());
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_EQ(ui->m_towerHeightInput->GetText(), "6");
    EXPECT_EQ(ui->m_saveLevelNameInput->GetText(), "Stage_trip");
    EXPECT_EQ(EnemyLabel().text, "ARCHER");
    EXPECT_EQ(KindsOf(Floors()), kinds);
    EXPECT_EQ(LaddersOf(Floors()), ladders);

    // The preview loads the Master scene over several frames, so the test waits for the load to
    // finish and then for the panel to reach its collapsed position.
    Click("PreviewPlay");
    StepUntil([&] { return ui->IsLoadDone(); }, 5.0f);
    Step(0.6f);
    ASSERT_TRUE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_FALSE(Shown("StatusStrip")) << "the lobby's own buttons stay clear while it plays";
    EXPECT_EQ(KindsOf(Floors()), kinds);
    EXPECT_EQ(LaddersOf(Floors()), ladders);
    EXPECT_EQ(LevelMgr::InLevelScene()->EnemyCount(), 1);
    EXPECT_FLOAT_EQ(ui->m_toolPanel->GetTransform().LocalPosition().y, ui->CollapsedY());
    auto* panels = GameObject::Find("UI")->GetComponent<MasterUIManager>();
    EXPECT_EQ(panels->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);

    // Opening the tool panel during a preview is what ends it: the Master scene goes and the
    // edited tower has to come through unchanged.
    Click("ToolPanelToggle");
    Step(0.6f);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_FALSE(ui->IsNowPlay());
    EXPECT_EQ(KindsOf(Floors()), kinds) << "editing goes on with the same tower";
}

TEST_F(MapToolFixture, ADeathInThePreviewShowsNoPanelAndTheToolsEndIt) {
    BuildTower(4);
    AddEnemy();
    Click("PreviewPlay");
    StepUntil([&] { return ui->IsLoadDone(); }, 5.0f);
    auto* master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    auto* panels = GameObject::Find("UI")->GetComponent<MasterUIManager>();
    // Start and death are called directly on the manager, so the test doesn't depend on a shot
    // hitting the player.
    master->GameStart();
    Step(0.5f);
    master->GameOver();
    Step(0.5f);
    // The panel shown during play must still be the current one half a second after the death.
    EXPECT_EQ(panels->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    Click("ToolPanelToggle");
    Step(0.6f);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    // The time scale is shared by the whole engine, so a value left behind by the preview would
    // slow or stop the editor too.
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    // Exactly one child: the enemy is neither lost with the preview nor added a second time.
    EXPECT_EQ(TolvekUtils::GetLevelSceneRoot()->GetChild(LevelChildren::kEnemies)->ChildCount(), 1)
        << "the enemy is back on the top";
}

TEST_F(MapToolFixture, EverySaveIsFollowedByTheFairnessVerdict) {
    BuildTower(4);
    AddEnemy();
    Click("SetPattern");
    // The first click on Record starts the recording and the second ends it. The single shot falls
    // two seconds in, which leaves plenty of time to react.
    Click("Record");
    Step(2.0f);
    Click("FireButton");
    Click("Record");
    Click("ClosePattern");
    Click("Save");
    Type("SaveLevelNameInput", "Stage_easy");
    Click("SaveConfirm");
    // The state is already Running when the click returns, so the save itself starts the check.
    // The verdict arrives later, hence the wait before the status line is read.
    EXPECT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Running);
    WaitForVerdict();
    ASSERT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Done) << ui->Verdict().Line();
    EXPECT_TRUE(ui->Verdict().Beaten()) << ui->Verdict().Line();
    EXPECT_NE(Status().Message().find("Stage_easy: Fairness check: fair: a person clears "),
              std::string::npos)
        << Status().Message();
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Success);
}

// Two shots tapped a few frames apart: the second winds up too fast for a person.
class MapToolSnapLevel : public MapToolFixture {
  protected:
    // The second shot follows the first by 0.05 seconds, far below the 0.55 that the rejection
    // says a person needs.
    void BuildASnapLevel() {
        BuildTower(6);
        AddEnemy();
        Click("SetPattern");
        Click("Record");
        Step(2.0f);
        Click("FireButton");
        Step(0.05f);
        Click("FireButton");
        Click("Record");
        Click("ClosePattern");
    }
};

// The save stands, and the status line shows the rejection with the shot, the floor and the
// seconds.
TEST_F(MapToolSnapLevel, ASaveOfAnUnfairLevelShowsTheRejection) {
    BuildASnapLevel();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_snap");
    Click("SaveConfirm");
    WaitForVerdict();
    // Done means that the check ran to its end, whatever it found. An unfair level is a finished
    // check with Beaten() false, not a Failed one.
    ASSERT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Done) << ui->Verdict().Line();
    EXPECT_TRUE(std::filesystem::exists(StagesFolder() / "Stage_snap.txt")) << "the save stands";
    EXPECT_FALSE(ui->Verdict().Beaten()) << ui->Verdict().Line();
    const std::string message = Status().Message();
    EXPECT_NE(message.find("Stage_snap: Fairness check: not fair: shot "), std::string::npos)
        << message;
    EXPECT_NE(message.find(" at floor "), std::string::npos) << message;
    EXPECT_NE(message.find("a person needs 0.55"), std::string::npos) << message;
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
}

// The rejection's shot, floor and seconds are told in the editor's language, as the rest of
// the line is: no English clause in the middle of a German or Japanese one.
TEST_F(MapToolSnapLevel, TheRejectionIsWordedInTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* shot;
        const char* needs;
    };
    const Case cases[] = {{"German", "nicht fair: Schuss ", "ein Mensch braucht 0.55"},
                          {"Russian", "выстрел ", "человеку нужно 0.55"},
                          {"Japanese", "発目は反応まで", "人には0.55秒必要"}};
    // The language is shared state, and an ASSERT leaves the test function at once. Restoring it
    // in a destructor keeps a failed case from passing its language on to later tests.
    struct EnglishAfterwards {
        ~EnglishAfterwards() { Localization::SetCurrentLanguage("English"); }
    } englishAfterwards;
    // Built once for all languages. From the second pass on, the level is saved over its own file,
    // so no overwrite question gets in the way.
    BuildASnapLevel();
    for (const Case& c : cases) {
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
        Click("Save");
        Type("SaveLevelNameInput", "Stage_snap");
        Click("SaveConfirm");
        WaitForVerdict();
        ASSERT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Done) << c.language;
        const std::string message = Status().Message();
        EXPECT_NE(message.find(c.shot), std::string::npos) << message;
        EXPECT_NE(message.find(c.needs), std::string::npos) << message;
        // "to react" belongs to the English wording, so finding it would mean that the clause was
        // left untranslated.
        EXPECT_EQ(message.find("to react"), std::string::npos) << message;
    }
}

}  // namespace sc::test

namespace sc::test {

TEST_F(MapToolFixture, ALongFileListScrollsByDraggingAndStopsAtItsEnds) {
    std::filesystem::create_directories(StagesFolder());
    // The files hold a bare {} because they are only listed here and never loaded.
    for (int i = 0; i < 20; ++i)
        std::ofstream(StagesFolder() / ("Stage_many_" + std::to_string(100 + i) + ".txt")) << "{}";
    Click("Load");
    Step(0.05f);
    RectTransform& list = *ui->m_LevelFileContent;
    ASSERT_EQ(list.GetTransform().ChildCount(), 20);
    const glm::vec2 at = CentreOf("FileWindow");
    // Presses at the centre of the window, moves in ten equal steps with a frame for each, then
    // releases. The frames between the moves let the list follow the pointer as it would under a
    // real hand.
    const auto drag = [&](float dy) {
        Input().QueueEvent(InputEvent::PointerMove(at));
        Input().QueueEvent(InputEvent::PointerDown(kLeft, at));
        engine.Tick(kFrame);
        for (int i = 1; i <= 10; ++i) {
            Input().QueueEvent(InputEvent::PointerMove(at + glm::vec2(0.0f, dy * i / 10.0f)));
            engine.Tick(kFrame);
        }
        Input().QueueEvent(InputEvent::PointerUp(kLeft, at + glm::vec2(0.0f, dy)));
        engine.Tick(kFrame);
    };
    drag(300.0f);
    // Each of the ten steps covers 300 / 10 = 30 units, so the tolerance lets the list lag by one
    // step.
    EXPECT_NEAR(list.AnchoredPosition().y, 300.0f, 30.0f) << "the list follows the pointer";
    // A press on an entry would put its name into the load field, so an empty field shows that the
    // drag didn't choose a file.
    EXPECT_TRUE(ui->m_loadLevelNameInput->GetText().empty()) << "a drag is not a press";
    // Far more than the list can travel. It has to stop with its last entry at the window's edge,
    // at the list's height less the window's, and the longer drag back must stop at 0.
    drag(3000.0f);
    const float window = RectTransform::Of(*GameObject::Find("FileWindow")).Size().y;
    EXPECT_FLOAT_EQ(list.AnchoredPosition().y, list.Size().y - window);
    drag(-6000.0f);
    EXPECT_FLOAT_EQ(list.AnchoredPosition().y, 0.0f);
}

}  // namespace sc::test

namespace sc::test {

TEST_F(MapToolFixture, ACheckNeverStartsAnotherCheck) {
    // The variable belongs to the whole process, so it is removed again right after the click that
    // reads it. Left set, it would keep later tests from getting a verdict.
    setenv("SHIELDCLIMB_LEVEL_CHECK", "1", 1);
    BuildTower(4);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", "Stage_nested");
    Click("SaveConfirm");
    unsetenv("SHIELDCLIMB_LEVEL_CHECK");
    EXPECT_TRUE(std::filesystem::exists(StagesFolder() / "Stage_nested.txt")) << "the save stands";
    // There is no wait here: with no check started, the state is already Failed when the click
    // returns, and the status line says the level was not checked.
    EXPECT_EQ(ui->Verdict().GetState(), LevelVerdictProcess::State::Failed);
    EXPECT_NE(Status().Message().find("not checked"), std::string::npos) << Status().Message();
    EXPECT_EQ(Status().GetKind(), MapToolStatusLine::Kind::Error);
}

}  // namespace sc::test
