#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btCompoundShape;
class btCollisionShape;
class btRigidBody;

namespace sc {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, mass-dependent (over the next step)
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, mass-independent
};

enum class CollisionDetectionMode { Discrete, Continuous };

// Bits of Rigidbody::Constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// A body simulated by the physics world. Dynamic bodies move under forces and write their pose
// to the transform after every step; kinematic bodies follow their transform (animation,
// tweens, parents) and push dynamic ones. The colliders on the same object form its shape.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Spin is clamped to this (radians per second), as fast tumbling is rarely wanted.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // World-space velocities. Setting them only acts on a dynamic body; a kinematic body reports
    // the velocity of its last move.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Forces and torques act on dynamic bodies only.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void WakeUp();
    bool IsSleeping() const;

    // The colliders that currently make up the body's shape.
    const std::vector<Collider*>& Parts() const { return parts_; }
    bool InWorld() const { return inWorld_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    void ApplyMotionType();
    void ApplyFactors();
    void ClampSpin();
    glm::vec3 WorldGravity() const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    int constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7.0f;

    // Owned by the world's bookkeeping.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> bareShape_;  // gives mass and inertia without colliders
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> parts_;
    glm::vec3 writtenPosition_{0.0f};  // the pose last written to or read from the transform
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t poseStamp_ = ~std::uint64_t{0};  // the transform's stamp at the last sync
    glm::vec3 shapeScale_{0.0f};
    glm::vec3 preStepVelocity_{0.0f};  // contacts report the velocity before the solver acted
    int layer_ = 0;
    std::uint8_t heard_ = 0;  // ContactEvents its object hears, as of its entry to the world
    bool inWorld_ = false;
    bool bodyInWorld_ = false;
    bool readdPending_ = false;  // motion type changed: re-enter the world to refresh filtering
};

}  // namespace sc
