/*
 * Builds castle towers from level data through mgr and checks the resulting scene: floor order and
 * facing, enemies, decorations, ladders, camera and stage names. Data flows from the lists of
 * floor and ladder categories into InitializeLevelStat, then Init creates objects that the tests
 * read back from the castle and enemy containers. Most cases share a stage of two sections and
 * call Build themselves; the rest start from the plain scene fixture with levels of their own.
 * Expected heights come from one rule, 2.5 units per floor index.
 */
#include <set>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "common/game_layers.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/log_capture.h"
#include "engine/graphics/mesh_renderer.h"
#include "gameplay/enemy.h"
#include "gameplay/foothold.h"
#include "gameplay/main_cam.h"
#include "stage/castle.h"
#include "stage/castle_moving_ladder.h"
#include "tests/support/level_scene_fixture.h"

namespace sc::test {
namespace {

using C = CASTLE_CATEGORY;
using L = LADDER_CATEGORY;

// Two sections of heights 5 and 6: floors 2-6 face left (foothold at 6), 7-12 face right
// (the top at 12).
class TwoSectionStage : public LevelSceneFixture {
  protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        // The number of categories is the section's height, so 5 and 6 entries give 11 floors. The
        // ladder list runs parallel to the categories: the second entries pair SPEAR with MOVE,
        // which the ladder test finds on floor 3.
        levels = {
            Level({C::CASTLE, C::SPEAR, C::CASTLE, C::ROLLER, C::FOOTHOLD}, ENEMY_CATEGORY::ARCHER,
                  {L::NORMAL, L::MOVE, L::NORMAL, L::NORMAL, L::NORMAL}),
            Level({C::CASTLE, C::CASTLE, C::CASTLE, C::CASTLE, C::CASTLE, C::FOOTHOLD},
                  ENEMY_CATEGORY::BULKY)};
        levels[0]->m_strName = "Stage_tuto_0001";
    }
    // Kept out of SetUp so that a test can put its own objects into the scene first, as the camera
    // test does with its rig.
    void Build() {
        mgr->InitializeLevelStat(levels, 0, STAGE_CATEGORY::NORMAL);
        mgr->Init();
    }
    // The container's first child is floor 2, hence the offset: floor 6 is child 4 and floor 12 is
    // child 10. An index below 2 has no child here.
    Castle* Floor(int index) {
        return CastleContainer().GetChild(index - 2)->GetGameObject().GetComponent<Castle>();
    }
    LevelDataList levels;
};

TEST_F(TwoSectionStage, FloorsStandAtTheirIndexInOrderAndFaceTheirSection) {
    Build();
    Transform* castleFloor = Root().Find("CastleFloor");
    ASSERT_NE(castleFloor, nullptr);
    EXPECT_FLOAT_EQ(castleFloor->Position().y, 0.0f);
    // The ground piece "CastleFloor" is not among these children: 5 + 6 = 11 counts floors 2 to 12
    // alone.
    ASSERT_EQ(CastleContainer().ChildCount(), 11);
    for (int i = 2; i <= 12; ++i) {
        SCOPED_TRACE(i);
        Castle* floor = Floor(i);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->Index(), i);
        EXPECT_EQ(floor->FaceLeft(), i <= 6);
        // Floor 2 stands at 5, floor 6 at 15 and floor 12 at 30, the last being the value
        // TopPositionY must return as well.
        EXPECT_NEAR(floor->GetTransform().Position().y, 2.5f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_EQ(Floor(6)->m_castleCategory, C::FOOTHOLD);
    EXPECT_EQ(Floor(6)->GetGameObject().Name(), "FootHold");
    EXPECT_EQ(Floor(12)->GetGameObject().Name(), "CastleTop");
    EXPECT_EQ(Floor(3)->m_castleCategory, C::SPEAR);
    EXPECT_EQ(Floor(5)->m_castleCategory, C::ROLLER);
    EXPECT_EQ(mgr->EnemyCount(), 2);
    EXPECT_FLOAT_EQ(mgr->TopPositionY(), 30.0f);
}

TEST_F(TwoSectionStage, AnEnemyStandsOnEveryFootholdOnItsSectionsSide) {
    Build();
    ASSERT_EQ(EnemiesContainer().ChildCount(), 2);
    // The left section's enemy has a negative x and an unflipped scale; the right one has the same
    // distance from the middle and is mirrored by a scale of -1.
    const struct {
        int floor;
        float x;
        float scaleX;
        ENEMY_CATEGORY kind;
    } expected[] = {{6, -1.45f, 1.0f, ENEMY_CATEGORY::ARCHER},
                    {12, 1.45f, -1.0f, ENEMY_CATEGORY::BULKY}};
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        GameObject* object = mgr->EnemyObject(e);
        ASSERT_NE(object, nullptr);
        Enemy* enemy = object->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->EnemyIdx(), e);
        EXPECT_EQ(enemy->GetEnemyData().m_category, expected[e].kind);
        EXPECT_FALSE(enemy->HasPattern());
        const glm::vec3 p = object->GetTransform().Position();
        EXPECT_NEAR(p.x, expected[e].x, 1e-4f);
        EXPECT_NEAR(p.y, 2.5f * static_cast<float>(expected[e].floor), 1e-4f);
        EXPECT_NEAR(p.z, -1.5f, 1e-4f);
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, expected[e].scaleX);
        auto* foothold = Floor(expected[e].floor)->GetGameObject().GetComponent<Foothold>();
        ASSERT_NE(foothold, nullptr);
        // The foothold must refer to the very object that mgr returns for the section, not to
        // another enemy of the same kind.
        EXPECT_EQ(foothold->m_objEnemy.Get(), object);
    }
}

// Decorations, side decorations and the foothold's floor are drawn on their own floor: a piece
// left at the foot of the tower is drawn over the knight's legs in the lobby.
TEST_F(TwoSectionStage, EveryDrawnPieceStandsOnItsOwnFloor) {
    Build();
    int pieces = 0;
    std::set<std::string> names;
    for (int i = 2; i <= 12; ++i) {
        Transform& floor = Floor(i)->GetTransform();
        const float bottom = floor.Position().y;
        for (MeshRenderer* piece : floor.GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
            const float y = piece->GetTransform().Position().y;
            // The range is half-open: floor 3 takes heights from 7.5, less a small tolerance, up
            // to but not including 10, so a piece at exactly 10 belongs to floor 4.
            EXPECT_TRUE(y >= bottom - 1e-3f && y < bottom + 2.5f)
                << piece->GetGameObject().Name() << " (" << piece->mesh << ") of floor " << i
                << " stands at " << y;
            ++pieces;
            names.insert(piece->GetGameObject().Name());
        }
    }
    // 22 is two pieces for each of the 11 floors. The bound also keeps the height check from
    // passing merely because few renderers were found.
    EXPECT_GT(pieces, 22) << "bodies, ladders and the decorations";
    // In a set the count is 0 or 1 however many pieces share a name, so this asks for presence and
    // not for a number of decorations.
    for (const char* name : {"Deco", "SideDeco"}) EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_NE(Floor(6)->GetTransform().Find("FootHoldFloor"), nullptr);
}

TEST_F(TwoSectionStage, LaddersStandInFrontOfTheirFloorAndTheMovingOneMoves) {
    Build();
    Castle* castleFloor = Root().Find("CastleFloor")->GetGameObject().GetComponent<Castle>();
    ASSERT_NE(castleFloor->LadderObject(), nullptr);
    // The ground piece stands at 0, so 3.75 is the middle of the space between 2.5 and 5, where
    // floor 2 begins.
    EXPECT_FLOAT_EQ(castleFloor->LadderObject()->GetTransform().LocalPosition().y, 3.75f);
    for (int i : {2, 3, 5, 7, 12}) {
        SCOPED_TRACE(i);
        GameObject* ladder = Floor(i)->LadderObject();
        ASSERT_NE(ladder, nullptr);
        // The local offset is the same on both sides, with 1.25 being half a floor's height, so
        // the side seen in world space has to come from the parent transforms.
        EXPECT_EQ(ladder->GetTransform().LocalPosition(), glm::vec3(0.0f, 1.25f, 2.15f));
        // Seen corner-on, the ladder of a left floor is on the left, of a right one on the right.
        EXPECT_NEAR(ladder->GetTransform().Position().x, i <= 6 ? -1.52f : 1.52f, 0.01f);
        // An offset of 2.15 turned by 45 degrees is 2.15 * 0.707 = 1.52 along both x and z, which
        // puts the ladder near z = -1.52.
        EXPECT_LT(ladder->GetTransform().Position().z, -1.4f);
    }
    Castle* spear = Floor(3);
    EXPECT_EQ(spear->LadderCategory(), L::MOVE);
    GameObject* moving = spear->LadderObject();
    EXPECT_EQ(moving->Layer(), GameLayers::kMovingLadder);
    auto* mover = moving->GetComponent<CastleMovingLadder>();
    ASSERT_NE(mover, nullptr);
    // Has to stop the test here, because the first rung is read by index next.
    ASSERT_FALSE(mover->m_rungs.empty());
    const float before = mover->m_rungs[0]->GetTransform().LocalPosition().y;
    engine.Tick(0.1f);
    // A tick of 0.1 s lowers the rung by 0.1, a speed of one unit per second.
    EXPECT_NEAR(mover->m_rungs[0]->GetTransform().LocalPosition().y, before - 0.1f, 1e-3f);
}

TEST_F(TwoSectionStage, InsetCameraFollowsTheCurrentEnemySideBySide) {
    GameObject* rig = GameObject::Create("MainCamera");
    rig->SetTag("MainCamera");
    rig->AddComponent<Camera>();
    auto& controller = rig->AddComponent<CameraController2D>();
    // Starts out false so that finding it true after Build shows that building the level switched
    // it on.
    controller.followVertical = false;
    auto& mainCam = rig->AddComponent<MainCam>();
    GameObject* inset = GameObject::Create("EnemyCam");
    mainCam.m_enemyCam = &inset->AddComponent<Camera>();
    // The rig and the inset must exist by now, since the checks that follow expect both cameras to
    // be set up without a single tick.
    Build();
    const float head0 = mgr->EnemyObject(0)->GetComponent<Enemy>()->HeadPosition().y;
    EXPECT_EQ(inset->GetTransform().Position(), glm::vec3(-1.45f, head0 + 0.25f, -10.0f));
    EXPECT_TRUE(controller.useTopBoundary);
    // The boundary lies 4 units above the inset camera, which itself sits 0.25 above the enemy's
    // head.
    EXPECT_FLOAT_EQ(controller.topBoundary, head0 + 4.25f);
    EXPECT_TRUE(controller.followVertical);
    EXPECT_TRUE(mgr->FootholdMoveToRight());

    // Moves from section 0 to section 1 at once. The inset must jump to the other side in the same
    // call, as no tick runs before the next checks.
    mgr->AdvanceSection();
    const float head1 = mgr->EnemyObject(1)->GetComponent<Enemy>()->HeadPosition().y;
    EXPECT_EQ(mgr->CurrentEnemyIdx(), 1);
    EXPECT_EQ(inset->GetTransform().Position(), glm::vec3(1.45f, head1 + 0.25f, -10.0f));
    EXPECT_FALSE(mgr->FootholdMoveToRight());
}

TEST_F(TwoSectionStage, StageNamesAndBadIndicesAreAnsweredSafely) {
    Build();
    EXPECT_EQ(mgr->GetStageName(0), "Stage_tuto_0001");
    LogCapture log;
    // Two levels have indices 0 and 1, so 2 is the first one past the end: it gives an empty name
    // and a log entry, not a crash.
    EXPECT_EQ(mgr->GetStageName(2), "");
    EXPECT_TRUE(log.Contains("no level 2"));
}

TEST_F(LevelSceneFixture, ALevelOfHeightZeroBuildsNothing) {
    // A default level has no floor categories filled in, and then neither floors, ground piece nor
    // enemy may appear.
    auto empty = std::make_shared<LevelData>();
    mgr->InitializeLevelStat({empty}, 0, STAGE_CATEGORY::NORMAL);
    mgr->Init();
    EXPECT_EQ(CastleContainer().ChildCount(), 0);
    EXPECT_EQ(Root().Find("CastleFloor"), nullptr);
    EXPECT_EQ(EnemiesContainer().ChildCount(), 0);
}

TEST_F(LevelSceneFixture, ALevelWithoutAnEnemyStillGetsOneSoTheSectionCanBeCleared) {
    auto level = Level({C::CASTLE, C::FOOTHOLD});
    level->m_enemyData.reset();
    // The capture starts before both calls, so the message is caught whichever of them logs it.
    LogCapture log;
    mgr->InitializeLevelStat({level}, 0, STAGE_CATEGORY::NORMAL);
    mgr->Init();
    EXPECT_TRUE(log.Contains("has no enemy"));
    EXPECT_EQ(EnemiesContainer().ChildCount(), 1);
}

TEST_F(LevelSceneFixture, EditorTowerHasTheGivenHeightAndItsEnemyOnTheTop) {
    mgr->InitializeLevelStat({Level({C::CASTLE, C::FOOTHOLD}, ENEMY_CATEGORY::CANNON)}, 0,
                             STAGE_CATEGORY::NORMAL);
    mgr->SetCastleHeight(4);
    engine.Tick(0.05f);
    // The second height replaces a tower that already stands. The ticks after each call let the
    // engine run a frame before the result is counted; leftovers of the first tower would make
    // more than 6 children.
    mgr->SetCastleHeight(6);
    engine.Tick(0.05f);
    ASSERT_EQ(CastleContainer().ChildCount(), 6);
    for (int k = 0; k < 6; ++k) {
        auto* floor = CastleContainer().GetChild(k)->GetGameObject().GetComponent<Castle>();
        EXPECT_EQ(floor->Index(), k + 2);
        EXPECT_TRUE(floor->FaceLeft());
        // Only the last floor is a foothold: k = 5 is floor 7, whose height is 7 * 2.5 = 17.5.
        EXPECT_EQ(floor->m_castleCategory, k < 5 ? C::CASTLE : C::FOOTHOLD);
    }
    EXPECT_FLOAT_EQ(mgr->TopPositionY(), 17.5f);
    ASSERT_EQ(EnemiesContainer().ChildCount(), 1);
    EXPECT_NEAR(EnemiesContainer().GetChild(0)->Position().y, 17.5f, 1e-4f);
    int castleFloors = 0;
    // Counts the ground pieces by name, because a rebuild that left the old one behind would still
    // satisfy a plain Find.
    for (Transform* child : Root().Children())
        castleFloors += child->GetGameObject().Name() == "CastleFloor";
    EXPECT_EQ(castleFloors, 1);
}

}  // namespace
}  // namespace sc::test
