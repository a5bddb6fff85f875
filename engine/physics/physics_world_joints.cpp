/*
 * Turns registered character joints into Bullet six-axis constraints and takes them down again.
 * Registering a joint just lists it and raises jointsPending_; ConnectJoints later builds a
 * constraint for each listed joint that has none. Dropping a constraint while its joint is still
 * listed raises the flag again, so the joint is rebuilt on a later pass.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace sc {

// ---- Joint registration ----------------------------------------------------------------------

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.inWorld_) return;
    j.inWorld_ = true;
    joints_.push_back(&j);
    jointsPending_ = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    if (!j.inWorld_) return;
    DropConstraint(j);
    j.inWorld_ = false;
    std::erase(joints_, &j);
}

void PhysicsWorld::DropConstraint(CharacterJoint& j) {
    if (j.constraint_) {
        // Bullet's world holds a raw pointer, so the constraint must leave it before reset() frees
        // it.
        bullet_->world.removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.bodyA_ = j.bodyB_ = nullptr;
    if (j.inWorld_) jointsPending_ = true;
}

void PhysicsWorld::DropJointsOf(const Rigidbody& r) {
    for (CharacterJoint* j : joints_)
        if (j->bodyA_ == &r || j->bodyB_ == &r) DropConstraint(*j);
}

// ---- Joints ----------------------------------------------------------------------------------

void PhysicsWorld::ConnectJoints() {
    if (!jointsPending_) return;
    // A joint that ConnectJoint skips stays unconnected until something raises the flag again.
    jointsPending_ = false;
    for (CharacterJoint* j : joints_)
        if (!j->constraint_) ConnectJoint(*j);
}

void PhysicsWorld::ConnectJoint(CharacterJoint& j) {
    Rigidbody* a = j.GetGameObject().GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody_.Get();
    if (!a || !b || a == b || !a->bodyInWorld_ || !b->bodyInWorld_) return;

    const glm::vec3 scale = j.GetTransform().LossyScale();
    glm::vec3 x = glm::normalize(j.axis_ == glm::vec3(0.0f) ? glm::vec3(1, 0, 0) : j.axis_);
    // Takes out the part of swingAxis_ along x: axis (1,0,0) with swing (1,1,0) leaves (0,1,0). If
    // nothing is left, a fallback not close to x is used and made perpendicular below.
    glm::vec3 y = j.swingAxis_ - x * glm::dot(j.swingAxis_, x);
    if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    y = glm::normalize(y - x * glm::dot(y, x));
    const glm::vec3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    // Both frames describe the same world placement at this moment, so the current relative pose
    // becomes the joint's zero and connecting moves nothing.
    const btTransform frameA(basis, ToBt(j.anchor_ * scale));
    const btTransform frameB =
        b->body_->getWorldTransform().inverse() * a->body_->getWorldTransform() * frameA;

    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body_, *b->body_, frameA,
                                                                  frameB, RO_XYZ);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    // The middle axis of an XYZ order must stay clear of +-90 degrees.
    const float swing1 = std::min(j.swing1_, 85.0f);
    joint->setAngularLowerLimit(
        btVector3(glm::radians(j.lowTwist_), glm::radians(-swing1), glm::radians(-j.swing2_)));
    joint->setAngularUpperLimit(
        btVector3(glm::radians(j.highTwist_), glm::radians(swing1), glm::radians(j.swing2_)));
    bullet_->world.addConstraint(joint.get(), !j.enableCollision_);
    j.constraint_ = std::move(joint);
    // DropJointsOf finds the joint through these two pointers.
    j.bodyA_ = a;
    j.bodyB_ = b;
}

}  // namespace sc
