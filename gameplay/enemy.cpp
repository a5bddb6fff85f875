#include "gameplay/enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "levels/level_mgr.h"

namespace sc {

void Enemy::Start() {
    const Transform* parent = GetTransform().Parent();
    const Transform* grandparent = parent ? parent->Parent() : nullptr;
    m_lvlMgr = grandparent ? grandparent->GetGameObject().GetComponent<LevelMgr>() : nullptr;
    if (!m_lvlMgr) Log::Warn("Enemy '{}' is not under a level scene root with a LevelMgr", Name());
    m_iFirePatternIdx = 0;
}

void Enemy::Init(const EnemyData& enemyData, int iIdx) {
    m_enemyData = enemyData;
    m_iEnemyIdx = iIdx;
    m_bHasPattern = !enemyData.m_listFirePattern.empty();
}

glm::vec3 Enemy::HeadPosition() const {
    if (GameObject* anchor = m_headAnchor.Get()) return anchor->GetTransform().Position();
    return GetTransform().Position();
}

}  // namespace sc
