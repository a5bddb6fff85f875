#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "common/game_layers.h"
#include "common/knight_measures.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "flow/master_manager.h"
#include "gameplay/enemy.h"
#include "gameplay/foothold.h"
#include "gameplay/player.h"
#include "gameplay/stage_stats.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

// Counts the colliders tagged "Player" that enter the trigger of the object it sits on.
class PlayerEntrySpy : public Component {
  public:
    void OnTriggerEnter(Collider& other) override {
        if (other.GetGameObject().CompareTag("Player")) ++entries;
    }
    int entries = 0;
};

// A stage of two sections with the services bridge up: the first foothold, the tower's top
// and the knight's own ragdoll colliders.
class FootholdKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StageHarness::Options options;
        options.services = true;
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(3, "Stage_tuto_0001"),
                          StageHarness::Section(3, "Stage_tuto_0002")},
            options);
        for (Foothold* f : FindObjectsOfType<Foothold>())
            (f->GetGameObject().Name().find("Top") == std::string::npos ? foothold : top) = f;
        ASSERT_NE(foothold, nullptr);
        ASSERT_NE(top, nullptr);
        StageStats::Current().Reset();
    }

    Player& knight() { return stage->Knight(); }
    Transform& t() { return stage->KnightTransform(); }
    MasterManager& master() {
        return *GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    }
    Enemy& EnemyOf(Foothold& f) { return *f.m_objEnemy->GetComponent<Enemy>(); }
    float FloorY(Foothold& f) { return f.GetTransform().Position().y; }
    // The knight on his ladder at `y`, his rig following at once.
    void PutKnightAt(float y) {
        t().SetPosition({t().Position().x, y, Player::kClimbZ});
        stage->Frame();
    }
    int Count(const std::string& event) {
        int n = 0;
        for (const std::string& e : stage->Events()) n += e == event ? 1 : 0;
        return n;
    }

    std::unique_ptr<StageHarness> stage;
    Foothold* foothold = nullptr;
    Foothold* top = nullptr;
};

// The trigger is a slab a floor's width wide from 1.1 to 2.1 above the floor object: the
// knight's head reaches it while his feet are still on the ladder below. A probe half a unit
// above the floor object lies wholly under it. Inside it, only what is tagged "Player" counts.
struct ProbeCase {
    float heightAboveFloor;
    const char* tag;
    bool taken;
};

class FootholdTriggerBandTest : public FootholdKillTest,
                                public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(FootholdTriggerBandTest, OnlyTheBandAboveTheFloorTakesTheFoothold) {
    GameObject* probe = GameObject::Create("Probe");
    probe->SetTag(GetParam().tag);
    probe->SetLayer(GameLayers::kPlayer);
    probe->AddComponent<BoxCollider>().SetSize(glm::vec3(0.3f));
    probe->AddComponent<Rigidbody>().SetIsKinematic(true);
    probe->GetTransform().SetPosition(
        {t().Position().x, FloorY(*foothold) + GetParam().heightAboveFloor, Player::kClimbZ});
    stage->Step(0.1f);
    EXPECT_EQ(foothold->IsCaptured(), GetParam().taken);
    EXPECT_EQ(knight().CurrentCastleIdx(), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, FootholdTriggerBandTest,
    ::testing::Values(ProbeCase{0.5f, "Player", false}, ProbeCase{0.9f, "Player", false},
                      ProbeCase{1.6f, "Player", true}, ProbeCase{2.3f, "Player", false},
                      ProbeCase{1.6f, "Shield", false}, ProbeCase{1.6f, "Terrain", false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) {
        const auto& p = info.param;
        return std::string(std::string(p.tag) + "_At" + NumberName(p.heightAboveFloor));
    });

TEST_F(FootholdKillTest, SeveralOfTheKnightsCollidersEnteringAtOnceGiveOneKill) {
    PlayerEntrySpy& spy = foothold->GetGameObject().AddComponent<PlayerEntrySpy>();
    stage->StartClimb();
    PutKnightAt(FloorY(*foothold) - 1.5f);
    ASSERT_FALSE(foothold->IsCaptured()) << "nothing of the knight inside yet";
    // Hips, spine, arms and head all inside the slab in one physics step.
    PutKnightAt(FloorY(*foothold) + 0.3f);
    stage->Step(0.1f);
    EXPECT_GE(spy.entries, 3) << "the ragdoll's parts each enter the trigger";
    EXPECT_TRUE(foothold->IsCaptured());
    EXPECT_EQ(knight().CurrentCastleIdx(), 1);
    EXPECT_EQ(StageStats::Current().kills, 1);
    EXPECT_TRUE(EnemyOf(*foothold).IsDead());
    EXPECT_EQ(Count("Stage_clear_tuto_0001"), 1);
    stage->Step(3.0f);
    EXPECT_EQ(knight().CurrentCastleIdx(), 1) << "still one kill after the move across";
    EXPECT_EQ(StageStats::Current().kills, 1);
    EXPECT_EQ(master().ClearCount(), 0) << "a foothold below the top clears nothing";
}

TEST_F(FootholdKillTest, ClimbingIntoTheFootholdWithTheRealRagdollKillsItsEnemy) {
    PlayerEntrySpy& spy = foothold->GetGameObject().AddComponent<PlayerEntrySpy>();
    stage->StartClimb();
    stage->Hold(true);
    ASSERT_TRUE(stage->StepUntil([&] { return foothold->IsCaptured(); }, 20.0f));
    stage->Hold(false);
    EXPECT_GE(spy.entries, 1);
    EXPECT_EQ(knight().CurrentCastleIdx(), 1);
    EXPECT_LT(t().Position().y, FloorY(*foothold))
        << "the head reaches the slab while the feet are still below the floor";
}

// The reaction window's check and the player bot reason with these measures of the knight;
// they are the built knight's and the real foothold's.
TEST_F(FootholdKillTest, TheKnightsMeasuresAreTheBuiltKnightsAndFootholds) {
    stage->StartClimb();
    PutKnightAt(FloorY(*foothold) - 2.0f);
    const Transform* head = t().Find("Rig/Hips/Spine/Head");
    ASSERT_NE(head, nullptr);
    const float headCentre = head->GetGameObject().GetComponent<SphereCollider>()->Center().y;
    EXPECT_NEAR(head->Position().y + headCentre - t().Position().y, KnightMeasures::kHeadAboveFeet,
                0.05f);
    // Up 0.02 a frame until the trigger meets his head.
    float feet = FloorY(*foothold) - 1.2f;
    for (PutKnightAt(feet); !foothold->IsCaptured() && feet < FloorY(*foothold);)
        PutKnightAt(feet += 0.02f);
    ASSERT_TRUE(foothold->IsCaptured());
    EXPECT_NEAR(FloorY(*foothold) - feet, KnightMeasures::kTakenBelowFoothold, 0.1f);
}

struct CorpseCase {
    bool dead;
    const char* what;
};

class FootholdCorpseTest : public FootholdKillTest,
                           public ::testing::WithParamInterface<CorpseCase> {};

TEST_P(FootholdCorpseTest, AKnightFallingThroughTheFootholdKillsOnlyWhenAlive) {
    stage->StartClimb();
    // Wholly above the slab, then released (or not) and left to fall through it.
    PutKnightAt(FloorY(*foothold) + 2.2f);
    ASSERT_FALSE(foothold->IsCaptured());
    if (GetParam().dead) {
        master().GameOver();
    } else {
        t().SetPosition(t().Position() - glm::vec3(0.0f, 1.5f, 0.0f));
    }
    ASSERT_TRUE(stage->StepUntil([&] { return foothold->IsCaptured(); }, 3.0f))
        << GetParam().what << " reaches the trigger";
    stage->Step(1.0f);
    const bool alive = !GetParam().dead;
    EXPECT_EQ(knight().CurrentCastleIdx(), alive ? 1 : 0) << GetParam().what;
    EXPECT_EQ(StageStats::Current().kills, alive ? 1 : 0) << GetParam().what;
    EXPECT_EQ(EnemyOf(*foothold).IsDead(), alive) << GetParam().what;
    EXPECT_EQ(Count("Stage_clear_tuto_0001"), alive ? 1 : 0) << GetParam().what;
    EXPECT_EQ(knight().IsInsideFootHold(), alive) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Knights, FootholdCorpseTest,
                         ::testing::Values(CorpseCase{true, "a corpse"},
                                           CorpseCase{false, "a living knight"}),
                         [](const ::testing::TestParamInfo<CorpseCase>& info) {
                             return info.param.dead ? "Dead" : "Alive";
                         });

TEST_F(FootholdKillTest, TheTopsKillClearsTheStageOnceInTheSameFrameAndTurnsTheKnight) {
    stage->StartClimb();
    stage->Hold(true);
    ASSERT_TRUE(stage->StepUntil([&] { return knight().CurrentCastleIdx() >= 1; }, 20.0f));
    stage->Hold(false);
    stage->Step(3.0f);
    ASSERT_EQ(knight().CurrentCastleIdx(), 1);
    const float enemyY = top->m_objEnemy->GetTransform().Position().y;
    stage->Hold(true);
    ASSERT_TRUE(stage->StepUntil([&] { return top->IsCaptured(); }, 20.0f));
    EXPECT_EQ(knight().CurrentCastleIdx(), 2);
    EXPECT_TRUE(EnemyOf(*top).IsDead());
    EXPECT_EQ(master().ClearCount(), 1) << "the clear comes in the frame of the last kill";
    EXPECT_TRUE(master().IsCleared());
    EXPECT_FLOAT_EQ(stage->CameraController().topBoundary, 99999.0f);
    // The player keeps holding: nothing more is killed or cleared.
    stage->Step(2.0f);
    stage->Hold(false);
    stage->Step(1.0f);
    EXPECT_EQ(master().ClearCount(), 1);
    EXPECT_EQ(knight().CurrentCastleIdx(), 2);
    EXPECT_EQ(StageStats::Current().kills, 2);
    EXPECT_EQ(Count("Stage_clear_tuto_0002"), 1);
    EXPECT_EQ(Count("Stage_start_tuto_0002"), 1) << "no climb starts after the top";

    // The clear pose: facing the player, on the top floor's level, a little off the wall.
    const glm::quat facing = glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f)));
    EXPECT_GT(std::abs(glm::dot(t().Rotation(), facing)), 0.9999f);
    EXPECT_NEAR(t().Position().y, enemyY, 1e-3f);
    EXPECT_NEAR(t().Position().z, -2.4f, 1e-3f);
    Animator* animator = knight().GetGameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("end")) << animator->CurrentStateName();
    EXPECT_FALSE(knight().IsInsideFootHold()) << "the top carries the knight nowhere";
}

}  // namespace
}  // namespace sc::test
