/*
 * Creates an enemy from the template for its category, stands it at its foothold's height, links
 * the two and passes on its level data. Template, foothold and container are checked before
 * anything is created, so those failures return null and leave the scene as it was. A component
 * missing afterwards is only logged, and the enemy is still returned.
 */
#include "gameplay/enemy_factory.h"

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "gameplay/enemy.h"
#include "gameplay/foothold.h"
#include "gameplay/player.h"

namespace sc {

namespace {
Transform* EnemiesContainer() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    return ChildAt(root, LevelChildren::kEnemies);
}
}  // namespace

GameObject* EnemyFactory::CreateEnemy(const EnemyData& enemyData, GameObject* tower, int iEnemyIdx,
                                      bool bFaceLeft) {
    const int kind = static_cast<int>(enemyData.m_category);
    // The range tests come first because the last one indexes the list; a slot without a build
    // function counts as missing.
    if (kind < 0 || kind >= static_cast<int>(m_tmpl_enemy.size()) ||
        !m_tmpl_enemy[static_cast<std::size_t>(kind)].build) {
        Log::Error("EnemyFactory: no enemy template for kind {}", kind);
        return nullptr;
    }
    if (!tower) {
        Log::Error("EnemyFactory: enemy {} has no foothold to stand on", iEnemyIdx);
        return nullptr;
    }
    Transform* container = EnemiesContainer();
    if (!container) {
        Log::Error("EnemyFactory: the level scene has no \"Enemies\" container");
        return nullptr;
    }
    // Only the height comes from the foothold; x and depth are fixed.
    const float towerY = tower->GetTransform().Position().y;
    // He stands over the ladder the knight climbs to him, on the side of the foothold.
    GameObject* enemy = Instantiate(m_tmpl_enemy[static_cast<std::size_t>(kind)],
                                    {-Player::kLadderX, towerY, kDepthZ},
                                    Transform::QuatFromEuler({0.0f, -135.0f, 0.0f}), container);
    if (!enemy) return nullptr;
    if (auto* foothold = tower->GetComponent<Foothold>())
        foothold->m_objEnemy = enemy;
    else
        Log::Warn("EnemyFactory: '{}' has no Foothold to hold enemy {}", tower->Name(), iEnemyIdx);
    if (auto* component = enemy->GetComponent<Enemy>())
        component->Init(enemyData, iEnemyIdx);
    else
        Log::Error("EnemyFactory: template for kind {} has no Enemy component", kind);
    // The other side mirrors the default: x and yaw change sign, and the -1 scale flips the model.
    // The height is read back as a local value because the position is set relative to the
    // container.
    if (!bFaceLeft) {
        Transform& t = enemy->GetTransform();
        t.SetLocalPosition({Player::kLadderX, t.LocalPosition().y, kDepthZ});
        t.SetLocalEulerAngles({0.0f, 135.0f, 0.0f});
        t.SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
    return enemy;
}

}  // namespace sc
