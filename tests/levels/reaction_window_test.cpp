#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_factory.h"
#include "gameplay/player.h"
#include "gameplay/spear_trap.h"
#include "levels/reaction_window.h"
#include "scenes/knight_template.h"
#include "scenes/projectile_templates.h"
#include "tests/support/level_data_fixture.h"
#include "tests/support/level_scene_fixture.h"

namespace sc::test {
namespace {

struct VerdictCase {
    const char* what;
    ENEMY_CATEGORY kind;
    std::vector<float> pattern;
    bool fair;
    int firstBadShot;  // 1-based firing order; 0 when fair
};

class ReactionWindowVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ReactionWindowVerdictTest, EveryShotOfThePatternIsJudgedFromTheWorstFloor) {
    const VerdictCase& c = GetParam();
    const ReactionWindow::Verdict verdict = ReactionWindow::Check(PlainLevel(7, c.kind, c.pattern));
    EXPECT_EQ(verdict.fair, c.fair) << c.what;
    if (c.fair) {
        EXPECT_TRUE(verdict.tooShort.empty());
        EXPECT_GE(verdict.tightest.seconds, ReactionWindow::kRequiredSeconds);
        return;
    }
    ASSERT_FALSE(verdict.tooShort.empty());
    EXPECT_EQ(verdict.tooShort.front().index, c.firstBadShot) << c.what;
    // The knight right under the foothold is nearest to the hand: the last floor fails.
    bool lastFloor = false;
    for (const auto& shot : verdict.tooShort) lastFloor = lastFloor || shot.floor == 5;
    EXPECT_TRUE(lastFloor);
    const std::string text = ReactionWindow::Describe(verdict.tooShort.front());
    EXPECT_NE(text.find("shot " + std::to_string(c.firstBadShot)), std::string::npos) << text;
    EXPECT_NE(text.find("floor "), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ReactionWindowVerdictTest,
    ::testing::Values(
        VerdictCase{"a steady archer", ENEMY_CATEGORY::ARCHER, {2.0f, 2.0f}, true, 0},
        VerdictCase{"a quick burst that is still read",
                    ENEMY_CATEGORY::CANNON,
                    {2.6f, 0.6f, 0.6f},
                    true,
                    0},
        VerdictCase{"random wind-ups", ENEMY_CATEGORY::BULKY, {}, true, 0},
        // Entry 0 is used when the pattern repeats: the third shot.
        VerdictCase{"a snap shot on the repeat", ENEMY_CATEGORY::ARCHER, {0.1f, 2.0f}, false, 3},
        VerdictCase{"a snap shot second", ENEMY_CATEGORY::CANNON, {2.0f, 0.05f}, false, 2},
        VerdictCase{
            "silenced before the snap shot", ENEMY_CATEGORY::ARCHER, {0.1f, 2.0f, 100.0f}, true, 0},
        VerdictCase{"silent from the start", ENEMY_CATEGORY::ARCHER, {100.0f, 0.01f}, true, 0}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(ReactionWindowTest, TheWindowRunsFromTheMarkerAtTheWindUpsStartHoweverFarTheEnemy) {
    // The alert marker sits at the screen's edge: a snap shot from far above is announced by
    // it, and its long flight into the view adds to the window.
    const float farBelow = ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 0.1f, 30.0f, 2.5f);
    const float near = ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 0.1f, 30.0f, 29.3f);
    EXPECT_GT(farBelow, 0.7f);
    EXPECT_LT(near, ReactionWindow::kRequiredSeconds);
    EXPECT_NEAR(ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 1.0f, 30.0f, 29.3f) - near,
                0.9f, 1e-4f);
    // A person needs his reaction, the rest of a step already under way, and the raise.
    EXPECT_NEAR(ReactionWindow::kRequiredSeconds, 0.55f, 1e-6f);
}

TEST(ReactionWindowTest, TheClimbCountsWholeFramedStepsThatSpeedUpWhileHeld) {
    EXPECT_FLOAT_EQ(ReactionWindow::ClimbSeconds(0.0f), 0.0f);
    EXPECT_NEAR(ReactionWindow::ClimbSeconds(0.5f), 0.1f, 1e-5f) << "one step: its rise";
    // A tapped first step (0.2 s and a frame), then held ones ever shorter down to the rise.
    EXPECT_NEAR(ReactionWindow::ClimbSeconds(1.5f), 13.0f / 60 + 10.0f / 60 + 0.1f, 1e-4f);
    for (float d : {0.5f, 1.7f, 2.9f, 10.0f})
        EXPECT_GE(ReactionWindow::ClimbDistance(ReactionWindow::ClimbSeconds(d)), d - 1e-4f) << d;
}

LevelData WithFloors(LevelData level, std::vector<CASTLE_CATEGORY> floors) {
    for (std::size_t i = 0; i < floors.size(); ++i) level.m_listCastleCategory[i] = floors[i];
    return level;
}

struct GapCase {
    const char* what;
    LevelData level;
    ReactionWindow::Finding::Gap gap;
    int floor;               // 1-based, where the verdict must place it
    const char* reasonHead;  // how its reason begins
};

class ReactionWindowGapTest : public ::testing::TestWithParam<GapCase> {};

// Each way a level asks more than a person has is rejected, naming the floor and the reason.
TEST_P(ReactionWindowGapTest, TheRuleRejectsTheLevelNamingFloorAndReason) {
    const GapCase& c = GetParam();
    const ReactionWindow::Verdict verdict = ReactionWindow::Check(c.level);
    EXPECT_FALSE(verdict.fair) << c.what;
    // The lowest floor where the gap shows is the one named.
    bool found = false;
    for (const auto& f : verdict.findings) {
        if (f.gap != c.gap || found) continue;
        found = true;
        EXPECT_EQ(f.floor, c.floor) << c.what;
        EXPECT_LT(f.seconds, f.needed) << c.what;
        const std::string reason = ReactionWindow::Describe(f);
        EXPECT_EQ(reason.rfind(c.reasonHead, 0), 0u) << reason;
        EXPECT_NE(reason.find("a person needs"), std::string::npos) << reason;
    }
    EXPECT_TRUE(found) << c.what << ": no " << ReactionWindow::GapName(c.gap) << " finding";
}

using Gap = ReactionWindow::Finding::Gap;
constexpr auto S = CASTLE_CATEGORY::SPEAR;
constexpr auto R = CASTLE_CATEGORY::ROLLER;
constexpr auto C = CASTLE_CATEGORY::CASTLE;

INSTANTIATE_TEST_SUITE_P(
    Gaps, ReactionWindowGapTest,
    ::testing::Values(
        // A wind-up of a quarter second no longer passes by being as long as a reaction: the
        // step under way and the raise come on top.
        GapCase{"a cannon at 0.25 s", PlainLevel(7, ENEMY_CATEGORY::CANNON, {0.25f}), Gap::Shot, 6,
                "shot 2 at floor 6 gives "},
        GapCase{"a snap shot", PlainLevel(7, ENEMY_CATEGORY::ARCHER, {2.0f, 0.01f}), Gap::Shot, 6,
                "shot 2 at floor 6 gives "},
        // Stunned and pushed down by every ball, the knight never climbs back what he lost.
        GapCase{"a cannon's stalls", PlainLevel(7, ENEMY_CATEGORY::CANNON, {0.4f}), Gap::KnockBack,
                1, "the knock-back at floor 1"},
        GapCase{"six spears side by side under a quick archer",
                WithFloors(PlainLevel(9, ENEMY_CATEGORY::ARCHER, {0.6f}), {C, S, S, S, S, S, S}),
                Gap::Trap, 2, "the spear trap at floor 2 leaves "},
        GapCase{"three rollers under a bulky one at 0.3 s",
                WithFloors(PlainLevel(8, ENEMY_CATEGORY::BULKY, {0.3f}), {C, C, R, C, R, C, R}),
                Gap::Trap, 3, "the roller trap at floor 3 leaves "},
        GapCase{"spears under a bulky 0.4/0.6/0.3",
                WithFloors(PlainLevel(8, ENEMY_CATEGORY::BULKY, {0.4f, 0.6f, 0.3f}),
                           {C, S, C, S, C, S, C}),
                Gap::Trap, 2, "the spear trap at floor 2 leaves "},
        // Under the foothold the shots come in under the shield: the last stretch is crossed
        // between two shots, and a steady 0.3 s archer leaves no such gap.
        GapCase{"no gap to cross under the foothold", PlainLevel(6, ENEMY_CATEGORY::ARCHER, {0.3f}),
                Gap::Exposed, 5, "floor 5 under the foothold"}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(ReactionWindowTest, ATrapBetweenLongGapsAndAnEnemyThatFallsSilentPass) {
    EXPECT_TRUE(ReactionWindow::Check(WithFloors(PlainLevel(8, ENEMY_CATEGORY::ARCHER, {2.4f}),
                                                 {C, C, S, C, R, C, C}))
                    .fair);
    // Quick shots, then silence: the endless gap after the last one passes every trap.
    EXPECT_TRUE(ReactionWindow::Check(
                    WithFloors(PlainLevel(8, ENEMY_CATEGORY::CANNON, {1.2f, 1.2f, 100.0f}),
                               {C, C, S, C, R, C, C}))
                    .fair);
}

class ReactionWindowGeometryTest : public LevelSceneFixture {};

// The check's numbers are the enemy templates' own: speed and where the shot leaves the hand.
TEST_F(ReactionWindowGeometryTest, TheKindsMatchTheEnemyTemplates) {
    EnemyFactory* enemies = EnemyFactory::getInstance();
    ASSERT_NE(enemies, nullptr);
    // The knight climbs a left ladder at about this x (the castle is seen corner-on).
    constexpr float kLeftLadderX = -1.52f;
    for (ENEMY_CATEGORY kind :
         {ENEMY_CATEGORY::ARCHER, ENEMY_CATEGORY::BULKY, ENEMY_CATEGORY::CANNON}) {
        GameObject* object =
            Instantiate(enemies->m_tmpl_enemy[static_cast<std::size_t>(kind)],
                        {-Player::kLadderX, 10.0f, EnemyFactory::kDepthZ},
                        Transform::QuatFromEuler({0.0f, -135.0f, 0.0f}), &EnemiesContainer());
        ASSERT_NE(object, nullptr);
        Enemy* enemy = object->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        const ReactionWindow::KindGeometry g = ReactionWindow::Geometry(kind);
        const glm::vec3 hand = enemy->m_handAnchor->GetTransform().Position();
        EXPECT_FLOAT_EQ(enemy->m_fProjectileSpeed, g.speed) << ToString(kind);
        EXPECT_NEAR(hand.y - 10.0f, g.handHeight, 0.05f) << ToString(kind);
        EXPECT_NEAR(std::abs(hand.x - kLeftLadderX), g.handReach, 0.1f) << ToString(kind);
    }
}

// The rule's climb, knock-back and trap numbers are the templates' own.
TEST_F(ReactionWindowGeometryTest, TheClimbKnockBackAndTrapsMatchTheTemplates) {
    GameObject* knightObject = BuildKnight(nullptr);
    ASSERT_NE(knightObject, nullptr);
    const PlayerSettings& knight = knightObject->GetComponent<Player>()->Settings();
    const ReactionWindow::ClimbTuning& climb = ReactionWindow::kClimb;
    EXPECT_FLOAT_EQ(climb.dashDistance, knight.dashDistance);
    EXPECT_FLOAT_EQ(climb.tapDashTime, knight.tapDashTime);
    EXPECT_FLOAT_EQ(climb.heldDashFactor, knight.heldDashFactor);
    EXPECT_FLOAT_EQ(climb.shortestDashTime, knight.shortestDashTime);
    EXPECT_FLOAT_EQ(climb.dashTweenTime, knight.dashTweenTime);
    EXPECT_FLOAT_EQ(ReactionWindow::kStepLockSeconds, knight.tapDashTime);
    EXPECT_FLOAT_EQ(ReactionWindow::kStunKnockBack, knight.stunKnockBack);
    for (ENEMY_CATEGORY kind :
         {ENEMY_CATEGORY::ARCHER, ENEMY_CATEGORY::BULKY, ENEMY_CATEGORY::CANNON})
        EXPECT_FLOAT_EQ(ReactionWindow::KnockBack(kind),
                        ProjectileTemplates::SettingsFor(kind).knockBack)
            << ToString(kind);
    GameObject* spearObject = factory->CreateSpearTrap(1, true, LADDER_CATEGORY::NORMAL);
    ASSERT_NE(spearObject, nullptr);
    const SpearTrap* spear = spearObject->GetComponent<SpearTrap>();
    ASSERT_NE(spear, nullptr);
    EXPECT_NEAR(ReactionWindow::kSpearFreeSeconds,
                1.0f / spear->m_fPushBackSpeed + 2.0f * spear->m_fWaitTime, 1e-5f)
        << "the pull and its two pauses";
}

}  // namespace
}  // namespace sc::test
