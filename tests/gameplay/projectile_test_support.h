#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "common/child_slots.h"
#include "common/game_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "gameplay/player.h"
#include "gameplay/projectile.h"
#include "scenes/projectile_templates.h"
#include "tests/support/stage_harness.h"

namespace sc::test {

// A headless stage with helpers to fire the real projectile templates at the knight.
class ProjectileStage : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>();
        // Off the ground, so a block can push him down and a bounced shot has room to fall.
        Transform& knight = stage->KnightTransform();
        knight.SetPosition(knight.Position() + glm::vec3(0.0f, 6.0f, 0.0f));
        stage->Frame();
    }

    Transform& Flying() const {
        return *GameObject::Find("Projectiles")
                    ->GetTransform()
                    .GetChild(ProjectilesChildren::kFlying);
    }
    Transform& Spent() const {
        return *GameObject::Find("Projectiles")
                    ->GetTransform()
                    .GetChild(ProjectilesChildren::kSpent);
    }
    GameObject& Shield() const { return stage->Knight().ShieldTransform()->GetGameObject(); }

    Projectile& Spawn(ENEMY_CATEGORY kind, const glm::vec3& from) {
        GameObject* shot = ObjectPool::Spawn(ProjectileTemplates::For(kind), from,
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &Flying());
        Projectile* projectile = shot->GetComponent<Projectile>();
        projectile->SetCategory(kind);
        return *projectile;
    }

    Projectile& Fire(ENEMY_CATEGORY kind, const glm::vec3& from, const glm::vec3& at, float speed) {
        Projectile& p = Spawn(kind, from);
        p.Launch(speed * p.Mass(), glm::normalize(at - from));
        return p;
    }

    // A point `distance` away from `target` whose straight line to it meets `target` first
    // (and nothing else of the knight), searched round the target in the knight's plane.
    static bool ApproachFrom(GameObject& target, float distance, glm::vec3& from) {
        const glm::vec3 aim = target.GetTransform().Position();
        const int mask = LayerMask::Bit(GameLayers::kPlayer) | LayerMask::Bit(GameLayers::kTerrain);
        for (int step = 0; step < 48; ++step) {
            const float angle = 0.5f + static_cast<float>(step) * 6.2831853f / 48.0f;
            const glm::vec3 dir{std::cos(angle), std::sin(angle), 0.0f};
            const glm::vec3 start = aim + dir * distance;
            RaycastHit hit;
            if (Physics::Raycast(start, -dir, hit, distance + 0.5f, mask) && hit.collider &&
                &hit.collider->GetGameObject() == &target) {
                from = start;
                return true;
            }
        }
        return false;
    }

    static bool IsAncestor(const Transform& ancestor, const Transform& t) {
        return t.IsChildOf(ancestor);
    }

    std::unique_ptr<StageHarness> stage;
};

}  // namespace sc::test
