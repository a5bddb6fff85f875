#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btCollisionObject;
class btCollisionShape;

namespace sc {

class Rigidbody;
class PhysicsWorld;

// A shape that takes part in contacts, triggers and ray casts. A collider on an object with a
// Rigidbody is part of that body; any other collider follows its object's transform every
// physics step (static scenery, trap parts, colliders on children of a body). Triggers report
// OnTriggerEnter instead of pushing anything.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The body this collider is part of or moves with (the nearest Rigidbody at or above its
    // object), or null for scenery.
    Rigidbody* AttachedRigidbody() const;
    // Whether the collider currently takes part in the world (enabled on an active object).
    bool InWorld() const { return inWorld_; }
    std::uint64_t ColliderId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The shape at the given world scale, centred on the origin (the centre is applied by the
    // world).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
    // Size or shape parameters changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    std::uint64_t id_;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    // Owned by the world's bookkeeping.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // when it is not part of a body
    glm::vec3 shapeScale_{0.0f};
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity_{0.0f};                     // of a following collider, from its last move
    std::uint64_t poseStamp_ = ~std::uint64_t{0};  // the transform's stamp at the last sync
    Rigidbody* body_ = nullptr;                    // the body whose compound holds this collider
    Rigidbody* ownerBody_ = nullptr;  // nearest body at or above, for a following collider
    int layer_ = 0;
    std::uint8_t heard_ = 0;  // ContactEvents its objects hear, as of its entry to the world
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    bool standaloneInWorld_ = false;
    bool follows_ = false;  // moves with a body above it, so it meets scenery too
};

}  // namespace sc
