#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/pool/object_template.h"
#include "levels/enemy_data.h"

namespace sc {

class GameObject;
class LevelMgr;

// The enemy standing on a section's foothold. The level builds it through the enemy factory
// and gives it its data and its index among the level's enemies.
class Enemy : public Component {
  public:
    // Editor-set on each enemy template.
    ObjectTemplate m_tmpl_Projectile;
    ObjectTemplate m_tmpl_head;
    Handle<GameObject> m_headAnchor;
    Handle<GameObject> m_handAnchor;
    Handle<GameObject> m_headMesh;
    float m_deathXRotation = -80.0f;
    float m_fProjectileSpeed = 10.0f;
    float m_fReadyAnimSpeed = 1.0f;
    std::string m_mat_hasPattern;
    std::string m_mat_noPattern;

    // Taken from the enemy's grandparent (the level scene root) when the enemy starts.
    Handle<LevelMgr> m_lvlMgr;
    EnemyData m_enemyData;
    int m_iEnemyIdx = 0;
    int m_iFirePatternIdx = 0;
    bool m_bFireAnimating = false;
    bool m_bHasPattern = false;

    void Start() override;

    void Init(const EnemyData& enemyData, int iIdx);
    // World position of the head anchor (the enemy's own position when it has none).
    glm::vec3 HeadPosition() const;
    const EnemyData& GetEnemyData() const { return m_enemyData; }
};

}  // namespace sc
