#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class btTypedConstraint;

namespace sc {

class PhysicsWorld;
class Rigidbody;

// A ball joint with twist and swing limits between the body on this object and a connected
// body (a ragdoll's limbs). The joint is made from the two bodies' poses when both first take
// part in the world, so it holds them as they stand; it survives switching either body between
// kinematic and dynamic.
class CharacterJoint : public Component {
  public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Pivot in this object's local space.
    glm::vec3 Anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // Twist axis and the first swing axis, in this object's local space.
    glm::vec3 Axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    glm::vec3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& axis);
    // Limits in degrees.
    void SetTwistLimits(float low, float high);
    void SetSwingLimits(float swing1, float swing2);
    float LowTwistLimit() const { return lowTwist_; }
    float HighTwistLimit() const { return highTwist_; }
    float Swing1Limit() const { return swing1_; }
    float Swing2Limit() const { return swing2_; }
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    // Whether the Bullet constraint currently exists.
    bool IsConnected() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Changed();

    Handle<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    bool enableCollision_ = false;

    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;  // the bodies the constraint was made with
    Rigidbody* bodyB_ = nullptr;
    bool inWorld_ = false;
};

}  // namespace sc
