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
#include "level_scene_fixture.h"
#include "levels/reaction_window.h"
#include "tests/support/level_data_fixture.h"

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

TEST(ReactionWindowTest, AShotFarAboveTheViewEntersItUnderItsTopEdgeAndFliesLonger) {
    // A snap shot is seen only once it is in view; far below, the camera rule puts its start
    // 5.5 above the view's centre, so the flight alone is the window.
    const float farBelow = ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 0.1f, 30.0f, 2.5f);
    const float near = ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 0.1f, 30.0f, 29.3f);
    EXPECT_GT(farBelow, 0.7f);
    EXPECT_LT(near, 0.1f);
    // A wind-up that can be read is a warning on every floor.
    EXPECT_NEAR(ReactionWindow::WindowSeconds(ENEMY_CATEGORY::ARCHER, 1.0f, 30.0f, 29.3f) - near,
                1.0f + EnemyData::kReleaseSeconds, 1e-4f);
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

}  // namespace
}  // namespace sc::test
