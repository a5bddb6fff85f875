#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/death_cause.h"
#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "gameplay/player_settings.h"

namespace sc {

class Animator;
class CameraController2D;
class CanvasGroup;
class GameMgr;
class GameObject;
class Image;
class ParticleSystem;
class Rigidbody;
class SkeletonAnimation;
class Transform;

// The knight: one button makes him climb his ladder in quick steps while it is held and raise
// his shield when it is released. He kills each section's enemy from its foothold, fills a
// fever bar by climbing that makes him invincible for a while, collapses as a ragdoll when a
// shot or a trap gets through, and is put back on a ladder by a revival or in the lobby pose
// by a reset. The same knight serves every stage of the master scene.
//
// The climbing and blocking live in player.cpp, the kill, fever, death, revival, reset and the
// arrow tutorial in player_actions.cpp.
class Player : public Component {
  public:
    static constexpr float kLadderX = 1.45f;
    static constexpr float kClimbZ = -2.0f;
    static constexpr float kRightSideYaw = 45.0f;
    static constexpr float kLeftSideYaw = 135.0f;
    static constexpr float kMovingLadderRay = 10.0f;
    static constexpr int kImpactPart = 3;

    // The knight's template: the rig's parts and effects that scenes/knight_template.cpp builds
    // and wires, and the materials it names. The run never writes them; the skin manager swaps
    // the outfit material.
    Handle<ParticleSystem> m_trapBrokenParticle;
    Transform* m_shieldTransform = nullptr;
    Transform* m_shieldJointTransform = nullptr;
    Transform* m_swordTransform = nullptr;
    Transform* m_headTransform = nullptr;
    std::vector<Rigidbody*> m_rigidsKnight;
    Handle<ParticleSystem> m_swordParticle;
    Handle<ParticleSystem> m_dashParticle;
    std::vector<Handle<ParticleSystem>> m_blockParticle;  // by ENEMY_CATEGORY
    Handle<ParticleSystem> m_stunParticle;
    Handle<ParticleSystem> m_shieldOnParticle;
    std::string m_invincibleMat;
    // On the play screen, wired by the master scene.
    Handle<SkeletonAnimation> m_feverFlame;
    Handle<CanvasGroup> m_arrowTutorialCanvas;

    // The template's tuning; the dash distance and the fever rates start from it.
    const PlayerSettings& Settings() const { return m_settings; }
    void Configure(const PlayerSettings& settings);

    float DashDistance() const { return m_fDashDistance; }
    void SetDashDistance(float fDistance) { m_fDashDistance = fDistance; }
    float FeverIncrease() const { return m_fFeverIncrease; }
    float FeverDecreaseTime() const { return m_fFeverDecreaseTime; }

    // The run's state.
    float ShieldLevel() const { return m_fShieldLevel; }
    void SetShieldLevel(float fLevel) { m_fShieldLevel = fLevel; }
    float FeverFuel() const { return m_fFever; }
    bool IsDash() const { return m_bIsDash; }
    float DashTime() const { return m_fDashTime; }
    bool IsStun() const { return m_bIsStun; }
    bool IsRightSide() const { return m_bIsRightSide; }
    bool IsInsideFootHold() const { return m_bIsInsideFootHold; }
    bool IsInvincible() const { return m_bIsInvincible; }
    bool IsFever() const { return m_bIsFever; }
    bool IsKilledAtLeastOneEnemy() const { return m_bIsKilledAtLeastOneEnemy; }
    bool IsRevived() const { return m_bIsRevived; }
    bool IsDead() const { return m_bIsDead; }
    // What struck or caught the knight when he died this run; Unknown while he lives.
    DeathCause GetDeathCause() const { return m_deathCause; }
    // Told by the shot or the trap just before the run ends; the first one of a death counts.
    void NoteDeathCause(DeathCause cause);
    // How many sections' enemies the knight has killed this run, so the section he is on.
    int CurrentCastleIdx() const { return m_iCurrentCastleIdx; }
    float LadderBottomPos() const { return m_fLadderBottomPos; }
    glm::vec3 LastRevivePos() const { return m_lastRevivePos; }
    glm::vec3 CurrentSpeed() const { return m_currentSpeed; }
    bool IsTutorialArrowInRange() const { return m_bTutorialArrowInRange; }

    // The rig and what Awake recorded: the lobby pose, each part's rest pose (in the order of
    // m_rigidsKnight) and whether the knight stands in the map tool.
    Transform* ShieldTransform() const { return m_shieldTransform; }
    Transform* HeadTransform() const { return m_headTransform; }
    Rigidbody* RigidShield() const { return m_rigidShield; }
    glm::vec3 OriginPos() const { return m_originPos; }
    const std::vector<glm::vec3>& KnightRigidsRestPositions() const { return m_vecKnightRigidsPos; }
    bool IsThisMapTool() const { return m_bIsThisMapTool; }

    // Test hooks: put the knight in a state without playing up to it.
    void SetFeverFuelForTest(float fFuel) { m_fFever = fFuel; }
    void SetFeverForTest(bool bFever) { m_bIsFever = bFever; }
    void SetInvincibleForTest(bool bInvincible) { m_bIsInvincible = bInvincible; }
    void SetFeverRatesForTest(float fIncrease, float fDecreaseTime) {
        m_fFeverIncrease = fIncrease;
        m_fFeverDecreaseTime = fDecreaseTime;
    }
    void SetLadderForTest(int iCastleIdx, bool bRightSide) {
        m_iCurrentCastleIdx = iCastleIdx;
        m_bIsRightSide = bRightSide;
    }
    void SetRunRecordForTest(bool bKilledAtLeastOneEnemy, bool bRevived) {
        m_bIsKilledAtLeastOneEnemy = bKilledAtLeastOneEnemy;
        m_bIsRevived = bRevived;
    }

    void Awake() override;

    // Climbing and blocking.
    void GameStart(bool bFootHoldStart = false);
    void FootHoldActivate();
    void FootholdMove(bool bToRight);
    void Block(glm::vec3 projPosition, float fKnockBack, ENEMY_CATEGORY category);
    void HitProjectile(glm::vec3 projPosition, float fKnockBack, ENEMY_CATEGORY category,
                       bool bBlock);
    void ShieldOn();
    void Parrying(GameObject* objArrow);

    // Kill, fever, death, revival, reset and the clear pose.
    void KillEnemy(GameObject* objEnemy, bool bLastOne);
    void Clear();
    void Dead();
    void Revive();
    void Reset();
    // Ends the stage-two arrow lesson at once: time runs again and its overlay goes.
    void EndArrowTutorial();
    // The outfit's material: the template's, then the skin the player wears.
    const std::string& DefaultMaterial() const { return m_defaultMat; }
    void SetDefaultMaterial(const std::string& material) { m_defaultMat = material; }

  private:
    std::string m_defaultMat;
    Routine WaitForStartAnimation();
    Routine Control();
    Routine Dash(float fDashTime);
    Routine Hold();
    Routine MovingLadderCheck();
    Routine StunParticle(float fTime);
    Routine KillEffect(Handle<GameObject> objEnemy, bool bLastOne);
    Routine Fever();
    Routine FeverFlameAnimation();
    Routine TutorialArrowDistanceCheck();

    void ControlFrame();
    void RestartDash(float fDashTime);
    void DetachProjectiles();
    void RaiseShield();
    void AddDashFuel();
    void LogStageEvent(const char* prefix) const;
    std::string CurrentStageName() const;
    void ShowDebugStageName() const;
    int CurrentStageNumber();
    CameraController2D* CameraController();
    Image* FeverInnerImage();
    void SetModelMaterial(const std::string& material);
    void PlayParticle(ParticleSystem* particle) const;
    void ResetAnimator();
    void SlowDownOnTheHit();
    void RestoreRagdoll();
    static void ReleaseBody(Rigidbody& body);
    void ApplyPendingImpact();
    void ClearPendingImpact();
    void FadeOutArrowTutorial(float fDuration);
    bool TutorialArrowInRange(float& fArrowDistance) const;

    // Tuning, started from the settings by Configure.
    float m_fDashDistance = 0.0f;
    float m_fFeverIncrease = 0.0f;
    float m_fFeverDecreaseTime = 1.0f;
    // Found or recorded by Awake: the rig's parts, their rest pose, the flying shots' pool.
    Rigidbody* m_rigidShield = nullptr;
    Animator* m_animator = nullptr;
    Transform* m_ragdollRoot = nullptr;
    Handle<GameObject> m_flyingProjectiles;
    glm::vec3 m_originPos{0.0f};
    glm::quat m_originRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> m_vecKnightRigidsPos;
    std::vector<glm::quat> m_vecKnightRigidsRot;
    bool m_bIsThisMapTool = false;
    // The run's state.
    float m_fShieldLevel = 1.0f;
    float m_fFever = 0.0f;
    bool m_bIsDash = false;
    bool m_bIsRightSide = false;
    bool m_bIsInsideFootHold = false;
    bool m_bIsStun = false;
    bool m_bIsFever = false;
    bool m_bIsKilledAtLeastOneEnemy = false;
    bool m_bIsRevived = false;
    bool m_bIsDead = false;
    DeathCause m_deathCause = DeathCause::Unknown;
    glm::vec3 m_lastRevivePos{0.0f};
    glm::quat m_lastReviveRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_bIsInvincible = false;
    glm::vec3 m_currentSpeed{0.0f};
    float m_fLadderBottomPos = 0.0f;
    int m_iCurrentCastleIdx = 0;
    float m_fDashTime = 0.5f;
    bool m_bTutorialArrowInRange = false;

    Handle<CameraController2D> m_cameraController;
    Handle<GameMgr> m_gameMgr;
    // A fatal hit lands while the ragdoll is still kinematic; it is applied once Dead
    // releases the body parts so the corpse is knocked the way the shot flew.
    bool m_bPendingImpact = false;
    glm::vec3 m_pendingImpulse{0.0f};
    glm::vec3 m_pendingTorque{0.0f};
    Handle<Image> m_feverInnerImage;
    PlayerSettings m_settings;
};

}  // namespace sc
