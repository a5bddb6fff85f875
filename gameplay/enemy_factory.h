#pragma once

#include <array>

#include "common/singleton.h"
#include "engine/core/object_template.h"
#include "levels/enemy_data.h"

namespace sc {

class GameObject;

// Creates the enemy of a section on its foothold, from the template of its kind.
class EnemyFactory : public Singleton<EnemyFactory> {
  public:
    static constexpr float kDepthZ = -1.5f;

    // Indexed by ENEMY_CATEGORY: ARCHER, BULKY, CANNON.
    std::array<ObjectTemplate, 3> m_tmpl_enemy;

    // Null, with a log line, when the kind has no template, the tower is missing or the
    // level scene has no "Enemies" container.
    GameObject* CreateEnemy(const EnemyData& enemyData, GameObject* tower, int iEnemyIdx,
                            bool bFaceLeft);
};

}  // namespace sc
