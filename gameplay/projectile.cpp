#include "gameplay/projectile.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/child_slots.h"
#include "common/game_layers.h"
#include "common/run_controller.h"
#include "engine/anim/trail_renderer.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "gameplay/player.h"
#include "services/sound_manager.h"
#include "services/utilities.h"

namespace sc {

namespace {

constexpr const char* kCollisionCheck = "CollisionCheckRoutine";
constexpr const char* kBeingStuck = "BeingStuck";
constexpr const char* kDetachRoutine = "DetachFromShieldRoutine";
// Below this length the path has no usable direction, and dividing by it would give a meaningless
// ray.
constexpr float kShortestRay = 1e-5f;

struct HitSound {
    const char* name;
    int variants;
};

// The number is how many variants PlayRandomSound may choose from, so it has to match the sounds
// that exist under that name.
HitSound HitSoundOf(ENEMY_CATEGORY category) {
    switch (category) {
        case ENEMY_CATEGORY::CANNON:
            return {"cannon_hit", 1};
        case ENEMY_CATEGORY::BULKY:
            return {"barrel_hit", 2};
        default:
            return {"arrow_hit", 3};
    }
}

}  // namespace

float Projectile::Mass() const {
    const Rigidbody* body = m_rigidBody.Get();
    return body ? body->Mass() : 1.0f;
}

Projectile::Projectile() {
    // Registered as it is built (with the tower, for the pool), not at its first spawn in play.
    RegisterMessage("Despawn", [this](const MessageArg&) { Despawn(); });
    RegisterMessage("DetachFromShield", [this](const MessageArg&) { DetachFromShield(); });
    RegisterMessage("Parried", [this](const MessageArg&) { Parried(); });
}

void Projectile::Awake() {
    m_originScale = GetTransform().LocalScale();
    Knight();
    TakeOwnParts(true);
    GameObject* projectiles = GameObject::Find("Projectiles");
    Transform* spent =
        projectiles ? ChildAt(&projectiles->GetTransform(), ProjectilesChildren::kSpent) : nullptr;
    if (spent)
        m_stuckProjectiles = &spent->GetGameObject();
    else
        Log::Warn("Projectile '{}': no \"Projectiles\" with a \"Spent\" container", Name());
    m_iLayerMask = LayerMask::Bit(GameLayers::kPlayer) | LayerMask::Bit(GameLayers::kTerrain);
    if (!Tip()) Log::Error("Projectile '{}' has no tip", Name());
}

// The pool renews every lifetime in the tree when it hands the projectile out again, so the
// handles to its own parts are taken afresh each time.
void Projectile::TakeOwnParts(bool bReport) {
    Transform& t = GetTransform();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    if (!m_rigidBody && bReport)
        Log::Error("Projectile '{}' has no rigid body to fly with", Name());
    m_collider = GetGameObject().GetComponent<Collider>();
    for (int i = 0; i < ProjectileChildren::kTrailCount; ++i) {
        auto& trail = m_trailRenderers[static_cast<std::size_t>(i)];
        Transform* child = t.GetChild(ProjectileChildren::kFirstTrail + i);
        trail = child ? child->GetGameObject().GetComponent<TrailRenderer>() : nullptr;
        if (!trail && bReport) Log::Warn("Projectile '{}' has no trail {}", Name(), i + 1);
    }
}

void Projectile::OnSpawn() {
    TakeOwnParts(false);
    m_bLoose = false;
    m_bFlying = false;
    m_fOffCameraSeconds = 0.0f;
    GetTransform().SetLocalScale(m_originScale);
    if (Rigidbody* body = m_rigidBody.Get()) {
        body->SetEnabled(true);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    }
    EnableCollider(false);
    StopRoutine(kCollisionCheck);
    StartRoutine(kCollisionCheck, CollisionCheckRoutine());
    StopRoutine(kBeingStuck);
    StopRoutine(kDetachRoutine);
}

// Turns the local z axis towards the direction; a near-zero direction gives no rotation.
glm::quat Projectile::LookRotation(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = direction / length;
    // Up must not be parallel to forward. A shot straight down, (0, -5, 0), becomes (0, -1, 0)
    // with |y| = 1, above 0.999, so z serves as up instead of y.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

void Projectile::Launch(float fSpeed, glm::vec3 dirNormal) {
    if (Rigidbody* body = m_rigidBody.Get()) body->AddForce(dirNormal * fSpeed, ForceMode::Impulse);
    GetTransform().SetRotation(LookRotation(dirNormal));
    // The shot leaves from where its nose now points; the path check starts there.
    if (Transform* tip = Tip()) m_vecOrigin = tip->Position();
    m_bFlying = true;
    m_fOffCameraSeconds = 0.0f;
    for (auto& trail : m_trailRenderers)
        if (TrailRenderer* t = trail.Get()) {
            t->Clear();
            t->emitting = true;
            t->SetEnabled(true);
        }
}

void Projectile::Despawn() {
    ObjectPool::Despawn(&GetGameObject());
}

Routine Projectile::CollisionCheckRoutine() {
    if (Transform* tip = Tip()) m_vecOrigin = tip->Position();
    while (true) {
        co_await WaitForFixedUpdate();
        Transform* tip = Tip();
        if (!tip) continue;
        const glm::vec3 path = tip->Position() - m_vecOrigin;
        const float distance = glm::length(path);
        if (distance < kShortestRay) continue;
        RaycastHit hit;
        if (!Physics::Raycast(m_vecOrigin, path / distance, hit, distance, m_iLayerMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        if (HandleHit(hit)) {
            m_bFlying = false;
            co_return;
        }
    }
}

// Returns true when the shot's flight is over; on false the check goes on with the next step.
bool Projectile::HandleHit(const RaycastHit& hit) {
    SetTrails(false);
    GameObject* other = hit.collider ? &hit.collider->GetGameObject() : hit.gameObject;
    if (!other) return false;
    if (other->CompareTag("Shield")) {
        SnapTipTo(hit.point);
        HitShield(*other);
        return true;
    }
    if (other->CompareTag("Player")) {
        // An invincible knight lets the shot bounce from where it is; otherwise the tip is put on
        // the wound before HitBody reads its position.
        if (!Knight() || !Knight()->IsInvincible()) SnapTipTo(hit.point);
        HitBody(*other);
        return true;
    }
    if (other->CompareTag("Terrain")) {
        SnapTipTo(hit.point);
        HitTerrain();
        return true;
    }
    return false;
}

void Projectile::HitShield(GameObject& shield) {
    PlayHitSound();
    Player* knight = Knight();
    if (m_bIsSticky) {
        GetTransform().SetParent(&shield.GetTransform(), true);
        TiltAmongStuck(shield.GetTransform());
        ShedOldestBeyondCap(shield.GetTransform());
        Settle();
        StopRoutine(kBeingStuck);
        StartRoutine(kBeingStuck, BeingStuck());
    } else {
        const float rise = knight ? knight->CurrentSpeed().y * 100.0f : 0.0f;
        if (Rigidbody* body = m_rigidBody.Get()) {
            body->SetVelocity({kBounceSpeedX, rise, 0.0f});
            body->SetUseGravity(true);
            body->AddTorque({0.0f, 0.0f, kBounceTorqueZ}, ForceMode::Impulse);
        }
        EnableCollider(true);
        BecomeLoose();
    }
    const glm::vec3 tip = Tip() ? Tip()->Position() : GetTransform().Position();
    if (knight) knight->Block(tip, m_fKnockBack, m_category);
    if (CameraController2D* camera = MainCameraController()) camera->Shake(0);
    Ostrel::Utilities::Vibrate(true);
    StopRoutine(kCollisionCheck);
}

// The first arrow in a shield sticks straight; each further one may sit a little more askew.
void Projectile::TiltAmongStuck(const Transform& target) {
    const int n = target.ChildCount();
    // The count includes this shot, so the first child gets a limit of 0 and the third one 2 *
    // kTiltPerStuckArrow, capped at kMaxStuckTilt.
    const float c = std::min(static_cast<float>(n - 1) * kTiltPerStuckArrow, kMaxStuckTilt);
    Random& random = Random::Shared();
    const float a = random.Range(-c, c);
    const float b = random.Range(-c, c);
    const glm::vec3 nudge(b, a, 0.0f);
    Transform& t = GetTransform();
    // With both angles 0 there is no direction to normalize, so the shift is skipped. Otherwise
    // the shot moves by kStuckNudge across its own axis, towards the same side as the tilt numbers
    // point.
    if (glm::length(nudge) > 0.0f)
        t.SetPosition(t.Position() + t.Rotation() * (glm::normalize(nudge) * kStuckNudge));
    t.SetRotation(t.Rotation() * Transform::QuatFromEuler({a, b, 0.0f}));
}

// A shield held up for a long time would gather every arrow of the stage, each one held in
// place every frame; past the cap the one that has been there longest falls off, as on a press.
void Projectile::ShedOldestBeyondCap(const Transform& shield) {
    int stuck = 0;
    Projectile* oldest = nullptr;
    for (int i = 0; i < shield.ChildCount(); ++i) {
        Projectile* other = shield.GetChild(i)->GetGameObject().GetComponent<Projectile>();
        if (!other || other->m_bLoose) continue;
        ++stuck;
        if (!oldest) oldest = other;
    }
    if (stuck > kMaxStuckInShield && oldest && oldest != this) oldest->DetachFromShield();
}

void Projectile::HitBody(GameObject& bodyPart) {
    Player* knight = Knight();
    if (knight && knight->IsInvincible()) {
        // The collider stays off, so the shot falls through everything.
        if (Rigidbody* body = m_rigidBody.Get()) {
            body->SetVelocity({kBounceSpeedX, knight->CurrentSpeed().y * 100.0f, 0.0f});
            body->SetUseGravity(true);
            body->AddTorque({0.0f, 0.0f, kBounceTorqueZ}, ForceMode::Impulse);
        }
        BecomeLoose();
    } else {
        Ostrel::Utilities::Vibrate(false);
        const glm::vec3 tip = Tip() ? Tip()->Position() : GetTransform().Position();
        if (knight) {
            knight->HitProjectile(tip, m_fKnockBack, m_category, false);
            knight->NoteDeathCause(DeathCauseOfShot(m_category));
        }
        if (RunController* master = RunController::Find())
            master->GameOver();
        else
            Log::Error("Projectile: a shot struck the knight but there is no MasterManager");
        if (m_bIsSticky) {
            StickInto(bodyPart);
        } else {
            FallAsLooseBody(true);
        }
    }
    StopRoutine(kCollisionCheck);
}

// The parent is set before BeingStuck starts, so the pose it keeps is relative to the body part
// and the shot follows that part as it falls.
void Projectile::StickInto(GameObject& target) {
    GetTransform().SetParent(&target.GetTransform(), true);
    StopRoutine(kBeingStuck);
    StartRoutine(kBeingStuck, BeingStuck());
    // The run is over: the body stays in the world as it was, with the ragdoll it is part of.
    if (Rigidbody* body = m_rigidBody.Get()) body->SetIsKinematic(true);
}

void Projectile::HitTerrain() {
    ReparentToSpent();
    if (m_bIsSticky) {
        Settle();
    } else {
        FallAsLooseBody(true);
    }
    StopRoutine(kCollisionCheck);
}

// A projectile stuck in the shield or a wall is held by its parent and BeingStuck alone: its
// body (kinematic, its collider off) leaves the physics world until the projectile is freed or
// reused, so a shield or a wall full of arrows costs the physics steps and the rays nothing.
void Projectile::Settle() {
    if (Rigidbody* body = m_rigidBody.Get()) {
        body->SetIsKinematic(true);
        body->SetEnabled(false);
    }
}

void Projectile::FallAsLooseBody(bool bWithCollider) {
    if (Rigidbody* body = m_rigidBody.Get()) body->SetUseGravity(true);
    if (bWithCollider) EnableCollider(true);
    BecomeLoose();
}

void Projectile::BecomeLoose() {
    m_bLoose = true;
    m_bFlying = false;
    m_fOffCameraSeconds = 0.0f;
}

void Projectile::Update() {
    if ((m_bLoose || m_bFlying) && OutOfPlay()) Despawn();
}

// A shot still flying is out of play only while it heads away from the view: one fired from
// an enemy above the view is on its way in, one that has flown past the knight never returns.
bool Projectile::OutOfPlay() {
    const glm::vec3 position = GetTransform().Position();
    if (position.y < kBelowGroundY) return true;
    if (InMainCameraView(position) || (m_bFlying && !HeadingAwayFromView(position))) {
        m_fOffCameraSeconds = 0.0f;
        return false;
    }
    m_fOffCameraSeconds += Time::Delta();
    return m_fOffCameraSeconds >= kOffCameraSeconds;
}

bool Projectile::HeadingAwayFromView(const glm::vec3& position) const {
    const Camera* camera = Camera::Main();
    const Rigidbody* body = m_rigidBody.Get();
    if (!camera || !body) return false;
    const glm::vec3 fromCentre = position - camera->GetTransform().Position();
    const glm::vec3 velocity = body->Velocity();
    return fromCentre.x * velocity.x + fromCentre.y * velocity.y > 0.0f;
}

// Compares x and y with the camera's half sizes plus a margin on each side; depth is ignored.
bool Projectile::InMainCameraView(const glm::vec3& position) {
    const Camera* camera = Camera::Main();
    if (!camera) return true;  // nothing to judge by: keep it
    const glm::vec3 centre = camera->GetTransform().Position();
    return std::abs(position.x - centre.x) <= camera->HalfWidth() + kViewMargin &&
           std::abs(position.y - centre.y) <= camera->HalfHeight() + kViewMargin;
}

// Writes the same local pose back every frame, so that nothing shifts the shot relative to its
// parent. It runs until stopped by name, which has to happen before the shot may move again.
Routine Projectile::BeingStuck() {
    if (!m_bIsSticky) co_return;
    Transform& t = GetTransform();
    const glm::vec3 position = t.LocalPosition();
    const glm::quat rotation = t.LocalRotation();
    while (true) {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        co_await NextFrame();
    }
}

// The pinning ends at once, but the shot remains a child of the shield until the delay is over.
// Calling this again during the delay starts the wait from the beginning.
void Projectile::DetachFromShield() {
    StopRoutine(kBeingStuck);
    StopRoutine(kDetachRoutine);
    StartRoutine(kDetachRoutine, DetachFromShieldRoutine());
}

// Real time, so a press releases the arrows even while the arrow tutorial has frozen the game.
Routine Projectile::DetachFromShieldRoutine() {
    co_await WaitForSecondsRealtime(kDetachDelay);
    ReparentToSpent();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (Rigidbody* body = m_rigidBody.Get()) {
        body->SetEnabled(true);
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity({-2.0f, 1.0f, 0.0f});
        body->AddTorque(Ostrel::Utilities::RandomNormalVector() * 30.0f, ForceMode::Impulse);
    }
    BecomeLoose();
}

void Projectile::Parried() {
    ReparentToSpent();
    StopRoutine(kCollisionCheck);
    m_bFlying = false;
    if (Rigidbody* body = m_rigidBody.Get()) {
        body->SetEnabled(true);
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->AddForce({10.0f, 5.0f, 0.0f}, ForceMode::Impulse);
        body->AddTorque({30.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    }
    BecomeLoose();
}

// Moves the shot out of the knight's hierarchy, beyond the reach of his Despawn broadcast. Without
// the container it goes to the top level.
void Projectile::ReparentToSpent() {
    if (GameObject* spent = m_stuckProjectiles.Get())
        GetTransform().SetParent(&spent->GetTransform(), true);
    else
        GetTransform().SetParent(nullptr, true);
}

void Projectile::EnableCollider(bool bEnabled) {
    if (Collider* collider = m_collider.Get()) collider->SetEnabled(bEnabled);
}

void Projectile::SetTrails(bool bEnabled) {
    for (auto& trail : m_trailRenderers)
        if (TrailRenderer* t = trail.Get()) {
            t->emitting = bEnabled;
            t->SetEnabled(bEnabled);
        }
}

void Projectile::PlayHitSound() const {
    const HitSound sound = HitSoundOf(m_category);
    if (SoundManager* manager = SoundManager::getInstance())
        manager->PlayRandomSound(sound.name, sound.variants, 1.0f);
}

// A fast shot may be well past what it met by the time the step's ray finds it; it is put back
// where its path crossed the surface, so it sticks in (or bounces off) the right place.
void Projectile::SnapTipTo(const glm::vec3& point) {
    Transform* tip = Tip();
    if (!tip) return;
    Transform& t = GetTransform();
    // Moves the whole shot by the tip's error: with the tip at y 2.0, the surface at 2.6 and the
    // root at 3.0, the root goes to 3.6.
    t.SetPosition(t.Position() + (point - tip->Position()));
}

Transform* Projectile::Tip() const {
    Transform& t = GetTransform();
    return t.GetChild(ProjectileChildren::kTip);
}

// Looks the knight up again on each call until he is found, then uses the stored handle; the
// result can be null, so callers check it.
Player* Projectile::Knight() {
    if (!m_player)
        if (GameObject* knight = GameObject::Find("Player"))
            m_player = knight->GetComponent<Player>();
    return m_player.Get();
}

CameraController2D* Projectile::MainCameraController() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetGameObject().GetComponent<CameraController2D>() : nullptr;
}

}  // namespace sc
