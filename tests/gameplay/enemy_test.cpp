/*
 * Checks that an enemy whose fire pattern has run out stays silent even when its attack is stopped
 * and started again. Each case writes its pattern into the level data, builds a stage from it, and
 * drives the enemy through broadcast messages. Shots are seen only from outside, as growth in the
 * number of flying projectiles from frame to frame.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/enemy.h"
#include "gameplay/player.h"
#include "stage/level_mgr.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

struct AmmoCase {
    std::vector<float> pattern;
    // Shots before the pattern reaches its end of firing.
    int shotsBeforeSilence;
};

class EnemyAmmoTest : public ::testing::TestWithParam<AmmoCase> {
  protected:
    void SetUp() override {
        auto section = StageHarness::Section(4, "Stage_tuto_0001");
        // The pattern has to be in the section before the harness is built, because the stage gets
        // its level data there.
        section->m_enemyData->m_listFirePattern = GetParam().pattern;
        stage = std::make_unique<StageHarness>(LevelDataList{section});
        stage->Knight().SetInvincibleForTest(true);
        stage->Frame();
    }
    void Broadcast(const char* message) {
        stage->Level()
            .GetTransform()
            .GetChild(LevelChildren::kEnemies)
            ->GetGameObject()
            .BroadcastMessage(message, {}, SendOptions::DontRequireReceiver);
    }
    // Counts frames in which the number of flying projectiles grew, so two launched in the same
    // frame count as one. The count is taken again each frame, so projectiles that leave between
    // shots do not upset later comparisons.
    int ShotsDuring(float seconds) {
        Transform& flying =
            *GameObject::Find("Projectiles")->GetTransform().GetChild(ProjectilesChildren::kFlying);
        int shots = 0;
        for (int i = 0; i < static_cast<int>(seconds / StageHarness::kFrame); ++i) {
            const int before = flying.ChildCount();
            stage->Frame();
            if (flying.ChildCount() > before) ++shots;
        }
        return shots;
    }
    Enemy& TheEnemy() const { return *stage->Level().EnemyObject(0)->GetComponent<Enemy>(); }

    std::unique_ptr<StageHarness> stage;
};

// A revival stops the attack and starts it again; an enemy out of ammunition stays silent
// until the level is rebuilt.
TEST_P(EnemyAmmoTest, OutOfAmmunitionLastsThroughARestartedAttack) {
    Broadcast("AttackStart");
    EXPECT_EQ(ShotsDuring(8.0f), GetParam().shotsBeforeSilence);
    ASSERT_TRUE(TheEnemy().IsOutOfAmmo());
    Broadcast("StopAttack");
    // A frame runs between the stop and the new start, so the two messages do not fall into the
    // same frame.
    stage->Frame();
    Broadcast("AttackStart");
    EXPECT_EQ(ShotsDuring(6.0f), 0);
    EXPECT_TRUE(TheEnemy().IsOutOfAmmo());
}

// Each entry ahead of the 100 or 150 stands for one shot: {1.5, 0.5, 100} fires twice. In {150, 1}
// the ending comes first, so the 1 behind it is never reached and nothing is fired.
INSTANTIATE_TEST_SUITE_P(Patterns, EnemyAmmoTest,
                         ::testing::Values(AmmoCase{{100.0f}, 0}, AmmoCase{{150.0f, 1.0f}, 0},
                                           AmmoCase{{1.0f, 100.0f}, 1},
                                           AmmoCase{{1.5f, 0.5f, 100.0f}, 2}),
                         [](const ::testing::TestParamInfo<AmmoCase>& info) {
                             const auto& p = info.param;
                             return std::string("Pattern" + NumberNames(p.pattern));
                         });

}  // namespace
}  // namespace sc::test
