#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class CameraController2D;
class Collider;
class GameObject;
class Player;
class Rigidbody;
class TrailRenderer;
class Transform;
struct RaycastHit;

// A missile an enemy fires at the knight: an arrow, a barrel or a cannonball, told apart only
// by the template's settings and the category the firing enemy stamps on it. It flies under an
// impulse without gravity and, every physics step, casts one ray over the whole path from its
// launch point to its tip, so a shot too fast to be caught between two steps is still caught.
// The first tagged hit decides the rest of its life: stuck in (or knocked off) the shield,
// stuck in (or bounced off) the knight's body, or stuck in (or dropped onto) the terrain.
// Projectiles come from the object pool and go back to it; nothing else creates or kills them.
// A loose one (falling with gravity after a bounce, a release from the shield or a parry) goes
// back as soon as it is out of play: below the ground, or out of the main camera's view for
// kOffCameraSeconds; so does a shot that missed, once it has flown out of the view and away
// from it for as long. Otherwise it would fly or fall for the rest of the stage, and every such
// shot would cost physics, rays and drawing until the run ends.
//
// Child 0 is the tip; children 1 and 2 carry the trails.
class Projectile : public Component {
  public:
    static constexpr float kBounceSpeedX = -3.0f;
    static constexpr float kBounceTorqueZ = 5000.0f;
    static constexpr float kMaxStuckTilt = 20.0f;
    // Arrows a shield holds at once; one more sheds the oldest.
    static constexpr int kMaxStuckInShield = 8;
    static constexpr float kTiltPerStuckArrow = 3.0f;
    static constexpr float kStuckNudge = 0.1f;
    static constexpr float kDetachDelay = 0.02f;
    // The ground's top is y 0; a shot this far down is inside or under it and never seen again.
    static constexpr float kBelowGroundY = -10.0f;
    static constexpr float kOffCameraSeconds = 2.0f;
    static constexpr float kViewMargin = 1.0f;

    // Editor-set on each projectile template.
    float m_fKnockBack = 1.0f;
    bool m_bIsSticky = false;

    bool IsSticky() const { return m_bIsSticky; }
    float Mass() const;
    ENEMY_CATEGORY Category() const { return m_category; }
    void SetCategory(ENEMY_CATEGORY category) { m_category = category; }
    // Where the flight check's rays start; the launch point of this flight.
    glm::vec3 Origin() const { return m_vecOrigin; }

    Projectile();

    void Awake() override;
    void OnSpawn() override;
    void OnDespawn() override {}
    void Update() override;

    void Launch(float fSpeed, glm::vec3 dirNormal);
    void Despawn();
    void DetachFromShield();
    void Parried();

    // The rotation that turns +z (a projectile's nose) along `direction`.
    static glm::quat LookRotation(const glm::vec3& direction);

  private:
    Routine CollisionCheckRoutine();
    Routine BeingStuck();
    Routine DetachFromShieldRoutine();

    // True when the hit ends the flight.
    bool HandleHit(const RaycastHit& hit);
    void HitShield(GameObject& shield);
    void HitBody(GameObject& bodyPart);
    void HitTerrain();
    void StickInto(GameObject& target);
    void TiltAmongStuck(const Transform& target);
    void ShedOldestBeyondCap(const Transform& shield);
    void Settle();
    void FallAsLooseBody(bool bWithCollider);
    void BecomeLoose();
    bool OutOfPlay();
    bool HeadingAwayFromView(const glm::vec3& position) const;
    static bool InMainCameraView(const glm::vec3& position);
    void EnableCollider(bool bEnabled);
    void SetTrails(bool bEnabled);
    void PlayHitSound() const;
    void ReparentToSpent();

    void TakeOwnParts(bool bReport);
    void SnapTipTo(const glm::vec3& point);
    Transform* Tip() const;
    Player* Knight();
    static CameraController2D* MainCameraController();

    glm::vec3 m_vecOrigin{0.0f};
    bool m_bLoose = false;
    bool m_bFlying = false;  // launched, and the flight check has met nothing yet
    float m_fOffCameraSeconds = 0.0f;

    // Taken when the instance is created.
    std::array<Handle<TrailRenderer>, 2> m_trailRenderers;
    Handle<Player> m_player;
    glm::vec3 m_originScale{1.0f};
    Handle<Rigidbody> m_rigidBody;
    Handle<GameObject> m_stuckProjectiles;
    int m_iLayerMask = 0;
    Handle<Collider> m_collider;
    ENEMY_CATEGORY m_category = ENEMY_CATEGORY::ARCHER;
};

}  // namespace sc
