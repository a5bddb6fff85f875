/*
 * Drives the knight through a stage harness and checks fever, invincibility, blocking and the
 * placement of his effects. Each test gets a fresh stage with the climb already started; it then
 * presses the button through the harness or sets the knight's state directly, steps time and reads
 * the state back. Parameterised suites cover the combinations of start kind, enemy category and
 * ladder side. Time scale is shared by the whole process, so it is put back after each test.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "gameplay/player.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

constexpr float kFrame = StageHarness::kFrame;

// A knight on one tall section whose input loop reads the button.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(60, "Stage_tuto_0001")});
        stage->StartClimb();
        // The climb needs this lead-in before the input loop reads the button; the extra frame
        // carries it past the half second mark.
        stage->Step(0.5f + kFrame);
    }
    // Done here and not at the end of the test that slows the game, so the scale is restored even
    // when an assertion leaves that test early.
    void TearDown() override { Time::SetScale(1.0f); }

    Player& knight() { return stage->Knight(); }
    float Y() { return stage->KnightTransform().Position().y; }
    // Exactly one frame sees the button down. The release is set but not yet seen: it reaches the
    // input loop on the next frame the test runs.
    void Tap() {
        stage->Hold(true);
        stage->Frame();
        stage->Hold(false);
    }
    void StartFever() {
        // The bar has to be full before the tap, since the press is what starts the fever.
        knight().SetFeverFuelForTest(1.0f);
        Tap();
    }

    std::unique_ptr<StageHarness> stage;
};

TEST_F(PlayerTest, AFeverClimbedWithoutPausesEndsWithinFiveSeconds) {
    knight().SetFeverFuelForTest(1.0f);
    stage->Hold(true);
    stage->Frame();
    ASSERT_TRUE(knight().IsFever());
    const double start = Time::Seconds();
    // The 6 second limit is longer than the 5 seconds allowed below, so a slightly late end is
    // reported with its measured time.
    ASSERT_TRUE(stage->StepUntil([&] { return !knight().IsFever(); }, 6.0f));
    stage->Hold(false);
    // The end is noticed on a frame boundary, hence one frame of tolerance.
    EXPECT_LE(Time::Seconds() - start, 5.0 + kFrame);
    EXPECT_GT(Time::Seconds() - start, 4.0) << "climbing drains the bar only between steps";
    EXPECT_FALSE(knight().IsInvincible());
}

TEST_F(PlayerTest, AFeverEndingWhileTheKnightCrossesAFootholdEndsTheKillsInvincibility) {
    StartFever();
    ASSERT_TRUE(knight().IsFever());
    // The tap that started the fever also started a dash, and the still knight's drain needs that
    // dash to be over.
    ASSERT_TRUE(stage->StepUntil([&] { return !knight().IsDash(); }, 1.0f));
    // Holding still: the bar drains both ways until the crossing pauses the fever's own drain.
    knight().SetFeverFuelForTest(0.02f);
    knight().KillEnemy(nullptr, false);
    knight().FootHoldActivate();
    EXPECT_TRUE(knight().IsInvincible());
    ASSERT_TRUE(stage->StepUntil([&] { return !knight().IsFever(); }, 3.0f))
        << "the still knight's drain keeps running through the crossing";
    // He must still be inside the foothold; otherwise leaving it, and not the end of the fever,
    // could have ended the invincibility.
    EXPECT_TRUE(knight().IsInsideFootHold());
    EXPECT_FALSE(knight().IsInvincible());
}

struct ClimbStartCase {
    const char* name;
    bool fever;
    bool footholdStart;
    bool staysInvincible;
};

class PlayerClimbStartTest : public PlayerTest,
                             public ::testing::WithParamInterface<ClimbStartCase> {};

// Invincibility survives only when both flags are set: a fever with a plain stage start loses it,
// and so does a foothold start without fever.
TEST_P(PlayerClimbStartTest, InvincibilityCarriesOverAFootholdStartOnlyDuringFever) {
    const ClimbStartCase& c = GetParam();
    // Set before the start in every case, so a false result means that GameStart cleared it.
    knight().SetInvincibleForTest(true);
    knight().SetFeverForTest(c.fever);
    knight().GameStart(c.footholdStart);
    EXPECT_EQ(knight().IsInvincible(), c.staysInvincible) << c.name;
    EXPECT_EQ(knight().IsKilledAtLeastOneEnemy(), c.footholdStart) << c.name;
    EXPECT_FLOAT_EQ(knight().DashTime(), knight().Settings().startDashTime) << c.name;
    knight().SetFeverForTest(false);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, PlayerClimbStartTest,
    ::testing::Values(ClimbStartCase{"StageStart", false, false, false},
                      ClimbStartCase{"StageStartDuringFever", true, false, false},
                      ClimbStartCase{"FootholdStart", false, true, false},
                      ClimbStartCase{"FootholdStartDuringFever", true, true, true}),
    [](const ::testing::TestParamInfo<ClimbStartCase>& info) { return info.param.name; });

TEST_F(PlayerTest, WhileTheGameIsSlowedWithNoArrowCloseTheInputLoopSkipsTheFrame) {
    Time::SetScale(0.5f);
    const float y = Y();
    stage->Logs().Clear();
    Tap();
    // The tap ended with the release still unread; this second frame would deliver it.
    stage->Frame();
    EXPECT_FALSE(knight().IsDash()) << "no step";
    EXPECT_FALSE(stage->Logs().Contains("shield_on")) << "and no shield on the release";
    stage->Step(0.3f);
    EXPECT_FLOAT_EQ(Y(), y);
}

TEST_F(PlayerTest, ABlockOnAnInvincibleKnightIsDropped) {
    knight().SetInvincibleForTest(true);
    // Lifting the knight by 5 leaves him room below, so a push down or a fall would change his
    // height.
    const float y = Y() + 5.0f;
    Transform& t = stage->KnightTransform();
    t.SetPosition({t.Position().x, y, t.Position().z});
    ParticleSystem* effect = knight().m_blockParticle[0].Get();
    knight().Block({-1.45f, y + 2.0f, -2.0f}, 5.0f, ENEMY_CATEGORY::ARCHER);
    EXPECT_FALSE(knight().IsStun());
    EXPECT_FALSE(effect->IsPlaying());
    stage->Step(0.6f);
    EXPECT_FLOAT_EQ(Y(), y);
}

struct BlockEffectCase {
    ENEMY_CATEGORY category;
    bool blocked;
};

class PlayerBlockEffectTest : public PlayerTest,
                              public ::testing::WithParamInterface<BlockEffectCase> {};

TEST_P(PlayerBlockEffectTest, TheKindsBlockEffectPlaysWhereTheShotStruck) {
    const BlockEffectCase& c = GetParam();
    const glm::vec3 at = stage->KnightTransform().Position() + glm::vec3(0.2f, 1.5f, -0.3f);
    // The effects are indexed by the category's numeric value, so the loop expects one of the
    // three to play and the other two to stay silent.
    knight().HitProjectile(at, 1.0f, c.category, c.blocked);
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* effect = knight().m_blockParticle[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(effect, nullptr);
        const bool mine = i == static_cast<int>(c.category);
        EXPECT_EQ(effect->IsPlaying(), mine) << "effect " << i;
        if (mine) {
            EXPECT_LT(glm::length(effect->GetTransform().Position() - at), 1e-4f);
        }
    }
}

// The last case repeats a category with an unblocked hit: the effect plays for hits on the body as
// well as for blocks.
INSTANTIATE_TEST_SUITE_P(Kinds, PlayerBlockEffectTest,
                         ::testing::Values(BlockEffectCase{ENEMY_CATEGORY::ARCHER, true},
                                           BlockEffectCase{ENEMY_CATEGORY::BULKY, true},
                                           BlockEffectCase{ENEMY_CATEGORY::CANNON, true},
                                           BlockEffectCase{ENEMY_CATEGORY::BULKY, false}),
                         [](const ::testing::TestParamInfo<BlockEffectCase>& info) {
                             const auto& p = info.param;
                             return std::string(CaseName(ToString(p.category)) +
                                                (p.blocked ? "_Blocked" : "_Hit"));
                         });

struct ShieldOnCase {
    bool rightSide;
    float x;
};

class PlayerShieldOnTest : public PlayerTest, public ::testing::WithParamInterface<ShieldOnCase> {};

TEST_P(PlayerShieldOnTest, TheShieldOnEffectSitsOnTheKnightsSide) {
    // The side has to be set before ShieldOn, which places the effect by it. Only x changes sign,
    // 0.175 on the right and -0.175 on the left; y and z are the same for both.
    knight().SetLadderForTest(0, GetParam().rightSide);
    knight().ShieldOn();
    ParticleSystem* effect = knight().m_shieldOnParticle.Get();
    EXPECT_TRUE(effect->IsPlaying());
    const glm::vec3 p = effect->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, GetParam().x);
    EXPECT_FLOAT_EQ(p.y, 1.2f);
    EXPECT_FLOAT_EQ(p.z, -0.175f);
}

INSTANTIATE_TEST_SUITE_P(Sides, PlayerShieldOnTest,
                         ::testing::Values(ShieldOnCase{true, 0.175f},
                                           ShieldOnCase{false, -0.175f}),
                         [](const ::testing::TestParamInfo<ShieldOnCase>& info) {
                             const auto& p = info.param;
                             return std::string(p.rightSide ? "RightSide" : "LeftSide");
                         });

}  // namespace
}  // namespace sc::test
