#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object_template.h"
#include "levels/enemy_data.h"

namespace sc {

class Animator;
class GameObject;
class SpriteRenderer;

// The enemy standing on a section's foothold. The level builds it through the enemy factory
// and gives it its data and its index among the level's enemies. While it is the level's
// current enemy it winds up (the alert sprite grows red) and fires at the knight's head with the
// rhythm of its fire pattern; the attack animation releases the shot by calling Fire.
class Enemy : public Component {
  public:
    static constexpr float kOutOfAmmo = EnemyData::kOutOfAmmo;
    static constexpr float kHeadDepthZ = -9.0f;
    static constexpr float kHeadImpulse = 7.5f;
    static constexpr float kHeadTorque = 100.0f;
    static constexpr float kDeathSeconds = 0.5f;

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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init(const EnemyData& enemyData, int iIdx);
    // World position of the head anchor (the enemy's own position when it has none).
    glm::vec3 HeadPosition() const;
    const EnemyData& GetEnemyData() const { return m_enemyData; }
    // Which section of the stage the enemy tops, bottom first.
    int EnemyIdx() const { return m_iEnemyIdx; }
    // The fire pattern's entry the next wind-up comes from.
    int FirePatternIdx() const { return m_iFirePatternIdx; }
    bool HasPattern() const { return m_bHasPattern; }
    bool IsDead() const { return m_bIsDead; }
    bool IsOutOfAmmo() const { return m_bOutOfAmmo; }
    // The wind-up of the shot being prepared (0 before the first).
    float CurrentWindUp() const { return m_fAttackTime; }
    // What a player sees of the coming shot: the wind-up pose and the alert marker grow while
    // the enemy winds up; then the attack swing releases the shot.
    bool IsWindingUp() const { return m_bWindingUp; }
    float WindUpElapsed() const { return m_fWindUpElapsed; }
    bool IsSwinging() const { return m_bFireAnimating; }

    // The first wind-up of an attack is random unless `bRandomFirstShot` is false: then the
    // pattern sets it too (the hold lesson, whose archer fires as rarely as its level says).
    void AttackStart(bool bRandomFirstShot = true);
    void StopAttack();
    void Fire();
    void Dead();

  private:
    Routine InitKnightTransform();
    Routine FireRoutine(bool bRandomFirstShot);

    bool FindKnight();
    bool IsCurrentEnemy() const;
    float NextWindUp(bool& bFirstFire);
    void AdvancePattern();
    glm::vec3 ShotStart() const;
    void PlayFireSound() const;
    void SpawnHead();
    SpriteRenderer* AlertSprite();
    void SetAlert(const glm::vec4& color, float scale);
    void HideAlert();

    // Taken from the enemy's grandparent (the level scene root) when the enemy starts.
    // The level scene above, a LevelSceneView; the handle tells when it is gone.
    Handle<Component> m_lvlMgr;
    EnemyData m_enemyData;
    // Found once the master scene is loaded: the aim point and the flying container.
    Handle<GameObject> m_transKnightHead;
    Handle<GameObject> m_projectileParent;
    int m_iEnemyIdx = 0;
    int m_iFirePatternIdx = 0;
    bool m_bFireAnimating = false;
    bool m_bHasPattern = false;
    Animator* m_animator = nullptr;
    Handle<SpriteRenderer> m_alertSprite;
    bool m_bAlertLooked = false;
    bool m_bIsDead = false;
    bool m_bOutOfAmmo = false;
    bool m_bWarnedNoKnight = false;
    float m_fAttackTime = 0.0f;
    float m_fWindUpElapsed = 0.0f;
    bool m_bWindingUp = false;
};

}  // namespace sc
