/*
 * Keeps a joint's settings and its membership in the physics world, which handles the Bullet
 * constraint. Enabling adds the joint and disabling removes it; a setter stores its value and
 * calls Changed, which drops a constraint built from the old settings.
 */
#include "engine/physics/character_joint.h"

#include <algorithm>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sc {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    // The engine or its physics world may already be gone at this point, so both are checked
    // before the joint is removed.
    if (inWorld_ && Engine::HasCurrent())
        if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveJoint(*this);
}

void CharacterJoint::Changed() {
    // Rebuilt from the current poses at the next step.
    if (inWorld_) Engine::Current().GetSystem<PhysicsWorld>().DropConstraint(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed();
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Changed();
}

void CharacterJoint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Changed();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    swingAxis_ = axis;
    Changed();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    // The limits may come in either order: (200, -20) is stored as low -20 and high 177.
    lowTwist_ = std::clamp(std::min(low, high), -177.0f, 177.0f);
    highTwist_ = std::clamp(std::max(low, high), -177.0f, 177.0f);
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    // Swing limits have no negative side, so -10 becomes 0.
    swing1_ = std::clamp(swing1, 0.0f, 177.0f);
    swing2_ = std::clamp(swing2, 0.0f, 177.0f);
    Changed();
}

void CharacterJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

}  // namespace sc
