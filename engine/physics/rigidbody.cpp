/*
 * Wraps one Bullet rigid body as a component that can be configured before it is in any world. The
 * fields hold the requested settings, and ApplyMotionType derives Bullet's flags, mass, inertia,
 * gravity and axis factors from them, so setters that touch these store the field first and then
 * call it. Changes that the world itself must act on are passed on through MarkDirty. Velocity and
 * force calls go straight to Bullet, do nothing on a kinematic body, and wake the body when they
 * give it motion.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_user_index.h"
#include "engine/physics/physics_world.h"

namespace sc {

namespace {
// Per-second damping as Bullet applies it, matching a drag that slows by 1/(1 + drag dt).
float DampingFromDrag(float drag) {
    // Bullet multiplies velocity by (1 - damping)^dt, which this turns into exp(-drag * dt). Drag
    // 1 gives damping 0.632; over a 0.02 s step the factor is 0.9802, against 0.9804 for 1/(1 +
    // 0.02). Negative drag counts as 0.
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}
}  // namespace

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()),
      bareShape_(std::make_unique<btSphereShape>(0.05f)) {
    btVector3 inertia(0, 0, 0);
    bareShape_->calculateLocalInertia(mass_, inertia);
    // Bullet needs a shape from the start, so the small sphere stands in. There is no motion
    // state, so poses are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, bareShape_.get(), inertia);
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    // Index and pointer belong together: ray queries choose the type to cast the pointer to by
    // this index.
    body_->setUserIndex(BulletUserIndex::kBody);
    body_->setDamping(DampingFromDrag(drag_), DampingFromDrag(angularDrag_));
    ApplyMotionType();
}

Rigidbody::~Rigidbody() {
    // The world keeps raw pointers to this body, so it must let go before body_ is freed. At
    // shutdown the engine or the world may already be gone, hence both checks.
    if (inWorld_ && Engine::HasCurrent())
        if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

glm::vec3 Rigidbody::WorldGravity() const {
    // The constructor gets here through ApplyMotionType, possibly before an engine exists. The
    // value equals PhysicsWorld's initial gravity.
    if (!Engine::HasCurrent()) return {0.0f, -9.81f, 0.0f};
    return Engine::Current().GetSystem<PhysicsWorld>().Gravity();
}

void Rigidbody::ApplyMotionType() {
    const btCollisionShape* shape = body_->getCollisionShape();
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        // Zero mass makes Bullet mark the body static. Writing back the flags read before that
        // call removes the mark and leaves the body kinematic.
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, or Bullet would stop following its scripted
        // moves. The forced call is also what lets the other branch leave this state, which
        // setActivationState would refuse.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const_cast<btCollisionShape*>(shape)->calculateLocalInertia(mass_, inertia);
        body_->setCollisionFlags(flags);
        body_->setMassProps(mass_, inertia);
        // Refreshes the world-space inertia now, since torques applied before the next step
        // already use it.
        body_->updateInertiaTensor();
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    int bodyFlags = body_->getFlags();
    if (useGravity_)
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    // With this flag set, Bullet's world does not overwrite the body's gravity when the body is
    // added or the world's gravity changes.
    body_->setFlags(bodyFlags);
    body_->setGravity(useGravity_ && !isKinematic_ ? ToBt(WorldGravity()) : btVector3(0, 0, 0));
    ApplyFactors();
}

void Rigidbody::ApplyFactors() {
    using namespace RigidbodyConstraints;
    // A factor of 0 blocks an axis and 1 leaves it free: freezing just position Y gives (1, 0, 1).
    auto keep = [this](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(
        btVector3(keep(FreezePositionX), keep(FreezePositionY), keep(FreezePositionZ)));
    body_->setAngularFactor(
        btVector3(keep(FreezeRotationX), keep(FreezeRotationY), keep(FreezeRotationZ)));
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0.0f)) {
        Log::Warn("Rigidbody mass {} on '{}' is not positive; kept {}", mass, Name(), mass_);
        return;
    }
    mass_ = mass;
    // A kinematic body keeps zero mass in Bullet; the stored mass is applied when it becomes
    // dynamic.
    if (!isKinematic_) ApplyMotionType();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    // Must be set before the velocity calls below, which return early while isKinematic_ is true.
    isKinematic_ = isKinematic;
    // A kinematic body's speed is whatever its last scripted move implied; a body let go
    // starts from rest, as a released ragdoll part should, instead of flying off with it.
    if (!isKinematic) {
        SetVelocity(glm::vec3(0.0f));
        SetAngularVelocity(glm::vec3(0.0f));
    }
    // The body keeps its pose and its joints; only its motion type and filtering change.
    ApplyMotionType();
    // Bullet asks its pair filter when an overlap begins, so existing pairs would keep the answer
    // for the old motion type. The world has to deal with that; outside it there are no pairs.
    if (inWorld_) {
        readdPending_ = true;
        Engine::Current().GetSystem<PhysicsWorld>().MarkDirty(GetGameObject());
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    ApplyMotionType();
    if (!useGravity) return;
    // A sleeping body would otherwise hang in place instead of starting to fall.
    body_->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    body_->setDamping(DampingFromDrag(drag_), DampingFromDrag(angularDrag_));
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    body_->setDamping(DampingFromDrag(drag_), DampingFromDrag(angularDrag_));
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints;
    ApplyFactors();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    // The mode is just stored here; the dirty mark brings the body to the world's attention.
    if (inWorld_) Engine::Current().GetSystem<PhysicsWorld>().MarkDirty(GetGameObject());
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    ClampSpin();
}

void Rigidbody::ClampSpin() {
    const btVector3 w = body_->getAngularVelocity();
    const float speed = w.length();
    // Scales the whole vector, so the spin axis is kept: with a limit of 7, (0, 14, 0) becomes (0,
    // 7, 0).
    if (speed > maxAngularVelocity_ && speed > 0.0f)
        body_->setAngularVelocity(w * (maxAngularVelocity_ / speed));
}

glm::vec3 Rigidbody::Velocity() const {
    return ToGlm(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (isKinematic_) return;
    // Bullet does not apply the factor when a velocity is set directly. With X frozen, (3, 0, 4)
    // becomes (0, 0, 4).
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    if (velocity != glm::vec3(0.0f)) body_->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return ToGlm(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(radiansPerSecond) * body_->getAngularFactor());
    ClampSpin();
    if (radiansPerSecond != glm::vec3(0.0f)) body_->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    // Force and Acceleration add up until the next step, while the other two change velocity at
    // once. For mass 2, a value of 10 and a 0.02 s step, the speed gained is 0.1, 0.2, 5 and 10 in
    // the order of the cases.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the inertia itself, so the resulting angular
            // acceleration is t whatever the body's mass and shape.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    // Matters for the two modes that change spin immediately; accumulated torque has not reached
    // the velocity yet.
    ClampSpin();
    body_->activate(true);
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to sleep still counts as awake, and a kinematic one never sleeps
    // because its deactivation is disabled.
    return body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace sc
