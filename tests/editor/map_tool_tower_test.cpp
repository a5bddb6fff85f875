/*
 * Drives the tower part of the map tool with clicks, keys and typed text, then checks the floors,
 * the enemy, the buttons and the camera that result. Floors are addressed by level index, which
 * starts at 2 for the lowest one, so a tower of height 4 has its top at index 5. Input takes
 * effect as frames pass, which is why many checks come after a Step. Enemy checks compare the data
 * in LevelDataMgr with the scene or the list in the tool.
 */
#include <string>
#include <vector>

#include "common/child_slots.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "tests/editor/map_tool_fixture.h"

namespace sc::test {

namespace {

// One way to make the same click: a button, the key held with it, and the name used in the test's
// title. Key::Unknown is given for the way that needs no key.
struct ClickWay {
    const char* name;
    int button;
    Key modifier;
};

class TowerClickTest : public MapToolFixture, public ::testing::WithParamInterface<ClickWay> {};

// Floor index 3 is the level's second floor; the tower of height 6 spans indices 2 to 7.
constexpr int kFloor = 3;

}  // namespace

// Walks the whole cycle from wall to spear trap to roller trap and back to wall, one click for
// each step.
TEST_P(TowerClickTest, ThreeKindClicksReturnAWallEachTimeWithANewFloorAtTheSameIndexAndLadder) {
    BuildTower(6);
    ClickFloor(kFloor, kMiddle);  // a moving ladder, which every new floor must keep
    ASSERT_EQ(FloorAt(kFloor)->LadderCategory(), LADDER_CATEGORY::MOVE);
    const std::vector<CASTLE_CATEGORY> expected = {CASTLE_CATEGORY::SPEAR, CASTLE_CATEGORY::ROLLER,
                                                   CASTLE_CATEGORY::CASTLE};
    for (CASTLE_CATEGORY kind : expected) {
        // Kept for comparison only: the click replaces the floor, so this pointer must not be read
        // afterwards and the floor is looked up again.
        const Castle* before = FloorAt(kFloor);
        ClickFloor(kFloor, GetParam().button, GetParam().modifier);
        Castle* after = FloorAt(kFloor);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "the clicked floor is replaced, not changed";
        EXPECT_EQ(after->m_castleCategory, kind);
        EXPECT_EQ(after->LadderCategory(), LADDER_CATEGORY::MOVE);
        // Siblings count from 0 and floor indices from 2, so index 3 has to be sibling 1.
        EXPECT_EQ(after->GetTransform().SiblingIndex(), kFloor - 2);
        // The count stays at 6 only if the old floor is gone and not left beside the new one.
        EXPECT_EQ(Floors().size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TowerClickTest,
                         ::testing::Values(ClickWay{"RightButton", 1, Key::Unknown},
                                           ClickWay{"ShiftClick", 0, Key::LeftShift}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapToolFixture, TheLadderTogglesByMiddleButtonOrAltClick) {
    BuildTower(4);
    ClickFloor(kFloor, kMiddle);
    EXPECT_EQ(FloorAt(kFloor)->LadderCategory(), LADDER_CATEGORY::MOVE);
    // The middle click made the ladder a moving one; the left click with Alt turns it back.
    ClickFloor(kFloor, kLeft, Key::LeftAlt);
    Castle* floor = FloorAt(kFloor);
    EXPECT_EQ(floor->LadderCategory(), LADDER_CATEGORY::NORMAL);
    Step(0.05f);
    // The floor above was not touched and still has its normal ladder, so its name serves as the
    // expected one.
    EXPECT_EQ(floor->LadderObject()->Name(), FloorAt(kFloor + 1)->LadderObject()->Name())
        << "the new ladder is a normal one";
}

TEST_F(MapToolFixture, ClicksOnTheTopOrWithAPlainButtonChangeNothing) {
    BuildTower(4);
    // Height 4 spans indices 2 to 5, and the top is a foothold whose kind and ladder cannot be
    // changed.
    const int top = 5;
    ClickFloor(top, kRight);
    ClickFloor(top, kMiddle);
    ClickFloor(kFloor, kLeft);
    EXPECT_EQ(FloorAt(top)->m_castleCategory, CASTLE_CATEGORY::FOOTHOLD);
    EXPECT_EQ(FloorAt(kFloor)->m_castleCategory, CASTLE_CATEGORY::CASTLE);
    EXPECT_EQ(FloorAt(kFloor)->LadderCategory(), LADDER_CATEGORY::NORMAL);
}

TEST_F(MapToolFixture, TheFloorUnderThePointerIsHighlightedAndNamed) {
    BuildTower(4);
    Input().QueueEvent(InputEvent::PointerMove(FloorOnScreen(kFloor)));
    Step(0.05f);
    // This pointer is good until the floor's kind is changed; the right click further down
    // replaces the floor and its body.
    auto* body = FloorAt(kFloor)
                     ->GetTransform()
                     .GetChild(FloorChildren::kBody)
                     ->GetGameObject()
                     .GetComponent<MeshRenderer>();
    EXPECT_NE(body->tint, glm::vec4(1.0f));
    // The label counts floors from 1, so index 3 reads as floor 2.
    EXPECT_EQ(ui->m_hoverLabel->text, "Floor 2: wall · normal ladder");
    Input().QueueEvent(InputEvent::PointerMove({540.0f, 1800.0f}));  // over the tool panel
    Step(0.05f);
    EXPECT_EQ(body->tint, glm::vec4(1.0f));
    // The designer's words, in the designer's language.
    ClickFloor(kFloor, kRight);
    // With the right click before it, this changes both the kind and the ladder, so the German
    // label has two new words to show.
    ClickFloor(kFloor, kMiddle);
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    Input().QueueEvent(InputEvent::PointerMove(FloorOnScreen(kFloor)));
    Step(0.05f);
    EXPECT_EQ(ui->m_hoverLabel->text, "Stockwerk 2: Speerfalle · bewegliche Leiter");
    // The language is shared, so it is put back for the tests that follow.
    Localization::SetCurrentLanguage("English");
}

TEST_F(MapToolFixture, AnEnemyIsAddedOnceAndStandsOnTheTop) {
    BuildTower(5);
    AddEnemy();
    AddEnemy();
    ASSERT_TRUE(LevelDataMgr::getInstance()->GetEnemyData());
    // Two additions leave one entry in the list, because a level holds a single enemy.
    EXPECT_EQ(ui->m_enemyListContent->GetTransform().ChildCount(), 1);
    EXPECT_EQ(EnemyLabel().text, "ARCHER");
    Step(0.05f);
    Transform* enemies = TolvekUtils::GetLevelSceneRoot()->GetChild(LevelChildren::kEnemies);
    ASSERT_EQ(enemies->ChildCount(), 1);
    Click("Delete");
    Step(0.05f);
    // Deleting has to clear both the level data and the object standing in the scene.
    EXPECT_FALSE(LevelDataMgr::getInstance()->GetEnemyData());
    EXPECT_EQ(enemies->ChildCount(), 0);
}

// The kind comes from the dropdown's choice, not from what its label happens to show.
TEST_F(MapToolFixture, TheEnemyAddedIsTheKindChosenInTheDropdown) {
    BuildTower(5);
    Dropdown* kinds = GameObject::Find("EnemyCategoryDropdown")->GetComponent<Dropdown>();
    // The dropdown's entries follow the order of ENEMY_CATEGORY, so the enum value is also the
    // choice's index.
    kinds->SetValue(static_cast<int>(ENEMY_CATEGORY::CANNON));
    Text* shown = ChildAt(&kinds->GetTransform(), DropdownChildren::kLabel)
                      ->GetGameObject()
                      .GetComponent<Text>();
    // The label is made to disagree with the choice; a tool that read the label would add an
    // archer and fail the check below.
    shown->text = "ARCHER";
    AddEnemy();
    const auto enemy = LevelDataMgr::getInstance()->GetEnemyData();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->m_category, ENEMY_CATEGORY::CANNON);
    EXPECT_EQ(EnemyLabel().text, "CANNON");
}

// The buttons are checked as the level grows: with nothing built, with a tower but no enemy, and
// with both.
TEST_F(MapToolFixture, PreviewAndSaveWaitForAHeightAnEnemyAndFloors) {
    EXPECT_FALSE(Interactable("PreviewPlay"));
    BuildTower(4);
    Step(0.05f);
    EXPECT_FALSE(Interactable("Save")) << "no enemy yet";
    AddEnemy();
    EXPECT_TRUE(Interactable("PreviewPlay"));
    EXPECT_TRUE(Interactable("Save"));
}

TEST_F(MapToolFixture, AHeightOutsideOneToFortyIsRefusedWithALogLine) {
    // Has to exist before the heights are entered, since it counts the lines logged from here on.
    LogCapture log;
    for (const char* height : {"0", "500"}) {
        Type("TowerHeightInput", height);
        Click("HeightConfirm");
        Step(0.05f);
        EXPECT_TRUE(Floors().empty()) << height;
    }
    // One line for each refused height, 0 and 500.
    EXPECT_EQ(log.Count("MapTool: a tower has 1 to 40 floors"), 2);
}

}  // namespace sc::test

namespace sc::test {

TEST_F(MapToolFixture, TheArrowKeysScrollATallTowerAndStopAtItsFoot) {
    BuildTower(30);
    Transform& camera = ui->m_camera->GetTransform();
    // The camera's height right after building is taken as the foot of its range.
    const float foot = camera.Position().y;
    Input().QueueEvent(InputEvent::KeyDown(Key::Up));
    Step(1.0f);
    Input().QueueEvent(InputEvent::KeyUp(Key::Up));
    // The release gets a frame of its own, so Up is no longer held when Down is pressed.
    engine.Tick(kFrame);
    EXPECT_GT(camera.Position().y, foot + 5.0f);
    Input().QueueEvent(InputEvent::KeyDown(Key::Down));
    // Down is held twice as long as Up was, so the view would run past the foot if nothing stopped
    // it.
    Step(2.0f);
    EXPECT_FLOAT_EQ(camera.Position().y, foot) << "the view stops at the tower's foot";
}

}  // namespace sc::test
