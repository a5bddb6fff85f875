#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/ray.h"
#include "engine/physics/query_trigger_interaction.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;
class btCollisionShape;

namespace sc {

class CharacterJoint;
class Collider;
class ContactTracker;
class GameObject;
class Rigidbody;

// The Bullet world of one engine. Each physics step: bodies and colliders that follow their
// transforms are moved there, Bullet takes one step, dynamic bodies write their poses back,
// and the contacts and trigger entries that began in this step are handed to the components
// of the objects involved - after Bullet has finished, never from inside it.
class PhysicsWorld : public EngineSystem {
  public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "IgnoreRaycast"

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void ObjectDestroyed(GameObject& object) override;
    void ContactListenerAdded(GameObject& object) override;

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    // Which layers meet each other (contacts and triggers). Everything meets by default.
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);

    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Nearest hit along the ray within maxDistance, against the current transforms.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    // Brings Bullet up to date with the transforms if any moved since it last looked. Queries
    // and steps call it themselves.
    void SyncTransforms();

    // Called by the physics components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void DropConstraint(CharacterJoint& joint);
    void MarkDirty(GameObject& object);

    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }
    // The object pairs whose bounds overlap and whose contacts matter to someone: the pairs
    // the narrow phase tests each step.
    std::size_t PairCount() const;

  private:
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    struct Bullet;

    void SyncStructure();
    void SyncPoses(float dt);
    void Rebind(GameObject& object);
    void RebuildBody(Rigidbody& body, const std::vector<Collider*>& parts);
    // Rebuilds the body with every part but this one.
    void RebuildWithout(Rigidbody& body, const Collider& part);
    static btCollisionShape* BodyShape(Rigidbody& body);
    void EnsureStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void RefreshShape(Collider& collider, const glm::vec3& scale);
    void SyncStandalone(Collider& collider, float dt);
    void SyncBody(Rigidbody& body);
    void ReaddBody(Rigidbody& body);
    void WriteDynamicPoses();
    void ConnectJoints();
    void ConnectJoint(CharacterJoint& joint);
    void DropJointsOf(const Rigidbody& body);
    void MarkSubtreeDirty(GameObject& object);
    void RefilterListeners();
    static std::uint8_t HeardBy(Collider& collider);
    bool Queryable(const btCollisionObject* object, int layerMask, bool hitTriggers) const;
    static bool Meet(const btCollisionObject* a, const btCollisionObject* b,
                     const std::array<std::uint32_t, 32>& matrix);
    RaycastHit MakeHit(const btCollisionObject* object, int childIndex, const glm::vec3& point,
                       const glm::vec3& normal, float distance) const;

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<CharacterJoint*> joints_;
    std::vector<Handle<GameObject>> dirty_;
    std::vector<Handle<GameObject>> syncBatch_;       // the round SyncStructure is rebinding
    std::vector<std::vector<Collider*>> spareParts_;  // lists lent to (nested) rebuilds
    std::vector<Handle<GameObject>> newListeners_;    // gained a contact listener since the sync
    std::vector<std::pair<int, std::size_t>> movedBodies_;  // kept between steps
    std::array<std::uint32_t, 32> matrix_{};
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t syncedChanges_ = ~std::uint64_t{0};
    bool queriesHitTriggers_ = false;
    bool jointsPending_ = false;
};

}  // namespace sc
