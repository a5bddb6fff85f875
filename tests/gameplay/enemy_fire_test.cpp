/*
 * Drives an enemy through frames and checks when its shots leave, where they start and where they
 * head. Each test builds a stage with one fire pattern per section, then either broadcasts an
 * attack start and steps frames, or calls Fire directly and looks at the projectile. Shots are
 * found by watching the children of the "Flying" transform, with times measured from the last
 * attack start. The timing checks share one model: a wind-up, a release 0.15 s into the attack,
 * and 0.5 s of attack before the next wind-up.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/enemy.h"
#include "gameplay/player.h"
#include "stage/level_mgr.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

struct Shot {
    double time;
    glm::vec3 position;
};

class EnemyFireTest : public ::testing::Test {
  protected:
    // Enemy i gets patterns[i], one per section. Call this before AttackStart, Record or EnemyAt,
    // which all dereference the stage made here.
    void Build(std::vector<std::vector<float>> patterns) {
        LevelDataList sections;
        int n = 1;
        for (auto& pattern : patterns) {
            auto section = StageHarness::Section(4, fmt::format("Stage_tuto_{:04}", n++));
            section->m_enemyData->m_listFirePattern = std::move(pattern);
            sections.push_back(section);
        }
        stage = std::make_unique<StageHarness>(sections);
        stage->Knight().SetInvincibleForTest(true);  // shots fall through; nothing else changes
        stage->Frame();
    }

    Enemy& EnemyAt(int i) const { return *stage->Level().EnemyObject(i)->GetComponent<Enemy>(); }
    Transform& Flying() const {
        return *GameObject::Find("Projectiles")
                    ->GetTransform()
                    .GetChild(ProjectilesChildren::kFlying);
    }

    void AttackStart() {
        stage->Level()
            .GetTransform()
            .GetChild(LevelChildren::kEnemies)
            ->GetGameObject()
            .BroadcastMessage("AttackStart", {}, SendOptions::DontRequireReceiver);
        // No frame runs between the broadcast and this reading, so a wind-up of w seconds should
        // give a shot at about w + 0.15.
        startedAt = Time::Seconds();
    }

    // Steps `seconds` and records every projectile that appears under "Flying". A shot that
    // has fallen out of play goes back to the pool and may come out again as a later shot.
    void Record(float seconds) {
        // Rounds to the nearest frame, so a quotient that lands just below a whole number does not
        // lose one.
        const int frames = static_cast<int>(seconds / StageHarness::kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            stage->Frame();
            std::set<Transform*> now;
            for (Transform* child : Flying().Children()) {
                now.insert(child);
                if (!present.contains(child))
                    shots.push_back({Time::Seconds() - startedAt, LaunchPoint(*child)});
            }
            // The set outlives the call, so a shot still flying when one Record ends is not
            // counted again by the next, while a pooled projectile that left the set counts as
            // new.
            present = std::move(now);
        }
    }

    // The shot has flown one frame at most; its launch point is its start of flight.
    static glm::vec3 LaunchPoint(Transform& shot) {
        const auto* body = shot.GetGameObject().GetComponent<Rigidbody>();
        return shot.Position() - body->Velocity() * StageHarness::kFrame;
    }

    std::unique_ptr<StageHarness> stage;
    std::set<Transform*> present;
    std::vector<Shot> shots;
    double startedAt = 0.0;
};

// The shot leaves at the attack animation's event, this long after the wind-up ends.
constexpr double kEventDelay = 0.15;
// Shots can only be seen on frame boundaries, so each time window is widened by this much: a first
// shot may come from 0.84 s to 2.21 s.
constexpr double kSlack = 0.06;

TEST_F(EnemyFireTest, APatternEndingInOneHundredFiresTwoShotsThenFallsSilent) {
    Build({{1.5f, 0.5f, 100.0f}});
    AttackStart();
    // The second shot is due by about 3.15 s (2.0 + 0.15 + 1.0); the rest of the 8 s shows that no
    // third one follows.
    Record(8.0f);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GE(shots[0].time, 0.75 + kEventDelay - kSlack) << "the first wind-up is random";
    EXPECT_LE(shots[0].time, 2.0 + kEventDelay + kSlack);
    // 0.5 s attack, then the pattern's 0.5 s wind-up (entry 0 was skipped by the first shot).
    EXPECT_NEAR(shots[1].time - shots[0].time, 1.0, kSlack);
    EXPECT_TRUE(EnemyAt(0).IsOutOfAmmo());
}

TEST_F(EnemyFireTest, ASingleEntryPatternRepeatsAfterARandomFirstShot) {
    Build({{2.0f}});
    AttackStart();
    // At the latest the first shot comes at 2.15 s and the others every 2.5 s (2.0 wind-up plus
    // 0.5 attack), at 4.65, 7.15 and 9.65, so four fit.
    Record(11.0f);
    ASSERT_GE(shots.size(), 4u);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i].time - shots[i - 1].time, 2.5, kSlack) << "shot " << i;
    EXPECT_FALSE(EnemyAt(0).IsOutOfAmmo());
}

TEST_F(EnemyFireTest, AFirstValueOfOneHundredMeansTheEnemyNeverFires) {
    // The first shot's random wind-up does not get past a 100 in entry 0, and the 1.0 behind it is
    // never reached.
    Build({{100.0f, 1.0f}});
    AttackStart();
    Record(5.0f);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(EnemyAt(0).IsOutOfAmmo());
}

TEST_F(EnemyFireTest, WithoutAPatternWindUpsAreRandomWithinTheirRanges) {
    // The outer braces list sections and the inner pair is a pattern, so this is one enemy with an
    // empty pattern, not a stage without enemies.
    Build({{}});
    AttackStart();
    std::vector<float> windUps;
    float last = -1.0f;
    for (int i = 0; i < 60 * 40 && windUps.size() < 12; ++i) {
        stage->Frame();
        // A new wind-up begins each time the enemy's chosen time changes or repeats after a shot.
        if (EnemyAt(0).CurrentWindUp() != last) {
            last = EnemyAt(0).CurrentWindUp();
            windUps.push_back(last);
        }
    }
    ASSERT_GE(windUps.size(), 6u);
    EXPECT_GE(windUps[0], 0.75f);
    EXPECT_LE(windUps[0], 2.0f);
    for (float w : windUps) {
        EXPECT_GE(w, 0.75f);
        EXPECT_LE(w, 3.0f);
    }
    // The range checks alone would also accept a constant wind-up; the spread rules that out.
    EXPECT_GT(*std::max_element(windUps.begin(), windUps.end()) -
                  *std::min_element(windUps.begin(), windUps.end()),
              0.1f);
}

TEST_F(EnemyFireTest, ReadySpeedIsTheNaturalLengthOverTheWindUp) {
    Build({{2.0f}});
    Enemy& enemy = EnemyAt(0);
    auto* animator = enemy.GetGameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    AttackStart();
    EXPECT_FLOAT_EQ(animator->GetFloat("readySpeed"),
                    enemy.m_fReadyAnimSpeed / enemy.CurrentWindUp());
    stage->Frame();
    EXPECT_TRUE(animator->IsInState("ready"));
    // Goes 0.1 s past the 0.5 s attack, far enough for the second wind-up to have been chosen.
    // That one comes from the pattern, hence exactly 2.0 below.
    Record(enemy.CurrentWindUp() + 0.6f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(enemy.CurrentWindUp(), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("readySpeed"), enemy.m_fReadyAnimSpeed / 2.0f);
}

TEST_F(EnemyFireTest, WithTheCameraFarBelowTheShotEntersJustUnderTheTopOfTheView) {
    Build({{2.0f}});
    Enemy& enemy = EnemyAt(0);
    Camera* camera = Camera::Main();
    camera->GetGameObject().GetComponent<CameraController2D>()->SetEnabled(false);
    const float enemyY = enemy.GetTransform().Position().y;
    camera->GetTransform().SetPosition({0.0f, enemyY - 7.0f, -12.0f});
    enemy.Fire();
    ASSERT_EQ(Flying().ChildCount(), 1);
    const glm::vec3 start = Flying().GetChild(0)->Position();
    // The start is 5.5 above the camera's centre, here 1.5 below the enemy's origin. With the
    // camera only 3 below, that line lies 2.5 above the origin and the hand's own height is
    // expected instead.
    EXPECT_NEAR(start.y, enemyY - 7.0f + 5.5f, 1e-4f);
    EXPECT_NEAR(start.x, enemy.m_handAnchor->GetTransform().Position().x, 1e-4f);
    EXPECT_NEAR(start.z, stage->Knight().HeadTransform()->Position().z, 1e-4f);

    // Close enough, the shot leaves the hand itself.
    camera->GetTransform().SetPosition({0.0f, enemyY - 3.0f, -12.0f});
    enemy.Fire();
    ASSERT_EQ(Flying().ChildCount(), 2);
    EXPECT_NEAR(Flying().GetChild(1)->Position().y, enemy.m_handAnchor->GetTransform().Position().y,
                1e-4f);
}

TEST_F(EnemyFireTest, EveryEnemyAimsAtTheKnightsHeadMirroredOrNot) {
    Build({{2.0f}, {2.0f}});
    for (int i = 0; i < 2; ++i) {
        Enemy& enemy = EnemyAt(i);
        enemy.Fire();
        // No frame runs between the two Fire calls, so the first shot is still child 0 when the
        // second becomes child 1.
        Transform& shot = *Flying().GetChild(i);
        const glm::vec3 velocity = shot.GetGameObject().GetComponent<Rigidbody>()->Velocity();
        const glm::vec3 toHead = stage->Knight().HeadTransform()->Position() - shot.Position();
        // A cosine above 0.999 allows an aiming error of about 2.5 degrees.
        EXPECT_GT(glm::dot(glm::normalize(velocity), glm::normalize(toHead)), 0.999f) << i;
        EXPECT_NEAR(glm::length(velocity), enemy.m_fProjectileSpeed, 1e-3f) << i;
    }
    EXPECT_LT(EnemyAt(1).GetTransform().LocalScale().x * EnemyAt(0).GetTransform().LocalScale().x,
              0.0f)
        << "the two sections' enemies stand on opposite sides";
}

TEST_F(EnemyFireTest, OnlyTheCurrentSectionsEnemyFires) {
    Build({{1.0f}, {1.0f}});
    AttackStart();
    Record(4.0f);
    ASSERT_FALSE(shots.empty());
    const float side0 = EnemyAt(0).GetTransform().Position().x;
    for (const Shot& s : shots) EXPECT_EQ(s.position.x < 0.0f, side0 < 0.0f);
    stage->Level().AdvanceSection();
    Record(1.5f);  // the attack under way may still release its shot
    // Only the list is emptied. Shots still in flight stay in the set of known projectiles, so the
    // next Record does not report the old enemy's shots as new.
    shots.clear();
    Record(4.0f);
    ASSERT_FALSE(shots.empty());
    for (const Shot& s : shots) EXPECT_EQ(s.position.x<0.0f, side0> 0.0f);
}

TEST_F(EnemyFireTest, StopAttackSilencesAndAttackStartBeginsWithARandomShot) {
    Build({{2.0f}});
    AttackStart();
    // Exactly one shot fits: it comes by 2.15 s, and the next would follow 2.5 s later, at 3.4 s
    // or more.
    Record(3.0f);
    ASSERT_EQ(shots.size(), 1u);
    stage->Level()
        .GetTransform()
        .GetChild(LevelChildren::kEnemies)
        ->GetGameObject()
        .BroadcastMessage("StopAttack", {}, SendOptions::DontRequireReceiver);
    Record(5.0f);
    EXPECT_EQ(shots.size(), 1u);
    AttackStart();
    EXPECT_LE(EnemyAt(0).CurrentWindUp(), 2.0f);
    Record(2.3f);
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(EnemyFireTest, AKilledEnemyTopplesOnceLosesItsHeadOnceAndStopsFiring) {
    Build({{1.0f}});
    Enemy& enemy = EnemyAt(0);
    AttackStart();
    // Ends before the earliest possible shot at 0.9 s (0.75 + 0.15), so the enemy dies with
    // nothing fired.
    Record(0.5f);
    enemy.Dead();
    enemy.Dead();
    stage->Frame();
    int heads = 0;
    for (Transform* child : enemy.GetTransform().Parent()->Children())
        if (child->GetGameObject().Name() == "EnemyHead") ++heads;
    EXPECT_EQ(heads, 1);
    EXPECT_FALSE(enemy.m_headMesh->ActiveSelf());
    Record(4.0f);
    EXPECT_TRUE(shots.empty());
    const glm::vec3 euler = enemy.GetTransform().LocalEulerAngles();
    // Compares whole rotations, since different Euler triples can describe the same one. The angle
    // of inverse(a) * b is the turn left between the two.
    const glm::quat toppled = Transform::QuatFromEuler({enemy.m_deathXRotation, euler.y, euler.z});
    EXPECT_LT(
        glm::degrees(glm::angle(glm::inverse(toppled) * enemy.GetTransform().LocalRotation())),
        0.5f);
}

TEST_F(EnemyFireTest, AnEnemyKilledBetweenItsAttackAndTheShotFiresNothing) {
    Build({{1.0f}});
    Enemy& enemy = EnemyAt(0);
    AttackStart();
    // These frames bypass Record, so a shot released here would not be lost: it would be unknown
    // to the next Record and counted there, failing the test.
    for (int i = 0; i < 400 && !enemy.IsSwinging(); ++i) stage->Frame();
    ASSERT_TRUE(enemy.IsSwinging()) << "the attack never began";
    ASSERT_TRUE(shots.empty());
    enemy.Dead();
    Record(1.0f);
    EXPECT_TRUE(shots.empty()) << "the attack clip's release must not fire for a dead enemy";
}

TEST_F(EnemyFireTest, TheAlertGrowsRedAndShrinksOverTheWindUp) {
    Build({{2.0f}});
    Transform& mainCamera = Camera::Main()->GetTransform();
    GameObject* marker = GameObject::Create("Alert", &mainCamera);
    auto& alert = marker->AddComponent<SpriteRenderer>();
    // The harness has no edge markers: its main camera holds the alert in their slot.
    ASSERT_EQ(mainCamera.GetChild(EdgeMarkersChildren::kLeft), &marker->GetTransform());
    ASSERT_EQ(GameObject::Find("Cameras")->GetTransform().GetChild(CamerasChildren::kEdgeMarkers),
              &mainCamera);
    AttackStart();
    const float windUp = EnemyAt(0).CurrentWindUp();
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(alert.color.w, 0.0f);
    float lastScale = 1.5f;
    float lastAlpha = 0.0f;
    while (shots.empty() && Time::Seconds() - startedAt < windUp + 0.5) {
        const float scale = marker->GetTransform().LocalScale().x;
        // A scale of zero means the alert is hidden, so the last visible values are kept. The time
        // limit on the loop ends it even if no shot comes.
        if (scale > 0.0f) {
            lastScale = scale;
            lastAlpha = alert.color.w;
        }
        Record(StageHarness::kFrame);
    }
    // The last frame seen before the attack is within one frame of the end of the wind-up.
    const float oneFrame = StageHarness::kFrame / windUp;
    EXPECT_NEAR(lastScale, 0.5f, oneFrame + 1e-4f);
    EXPECT_NEAR(lastAlpha, 1.0f, oneFrame + 1e-4f);
    EXPECT_FLOAT_EQ(alert.color.x, 1.0f);
    EXPECT_FLOAT_EQ(alert.color.y, 0.0f);
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 0.0f) << "hidden during the attack";
}

}  // namespace
}  // namespace sc::test
