/*
 * Connects a collider's settings to the physics world. Enabling and disabling add and remove it,
 * while a changed setting marks its object dirty so the world can bring shape and binding up to
 * date.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sc {

namespace {
std::uint64_t g_lastColliderId = 0;
}  // namespace

// Incremented before use, so ids start at 1 and later colliders get larger ones.
Collider::Collider() : id_(++g_lastColliderId) {}

Collider::~Collider() {
    if (inWorld_ && Engine::HasCurrent())
        if (auto* world = Engine::Current().FindSystem<PhysicsWorld>())
            world->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    // A trigger leaves its body's compound (and a solid collider joins it): rebind.
    if (inWorld_) Engine::Current().GetSystem<PhysicsWorld>().MarkDirty(GetGameObject());
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Prefers the bodies recorded by the world; the search through the parents answers when
    // neither is set.
    if (body_) return body_;
    if (ownerBody_) return ownerBody_;
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

void Collider::ShapeChanged() {
    // Set even outside the world, so the change is still on record when the collider is added
    // later.
    shapeDirty_ = true;
    if (inWorld_) Engine::Current().GetSystem<PhysicsWorld>().MarkDirty(GetGameObject());
}

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace sc
