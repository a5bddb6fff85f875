#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/physics/contact_point.h"

class btCollisionAlgorithm;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btPersistentManifold;

namespace sc {

class Collider;
struct Collision;

// Finds the collider pairs that touch after a step and remembers them, so that each pair is
// reported once when it starts touching and again only after it has separated. The world's
// own manifolds give the contacts, except where a body the step moved meets something the
// solver does not push it away from (a trigger, a kinematic or following collider): that
// pair is tested again exactly, because its manifold is from before the move and lags behind
// when one passes through the other.
class ContactTracker {
  public:
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    struct Entry {
        Handle<Collider> a;
        Handle<Collider> b;
        std::vector<ContactPoint> points;  // normals point from b towards a
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        bool trigger = false;
    };

    // The pairs that began touching in the step just taken, in a repeatable order. The list
    // is the tracker's own and lasts until the next call. Its working lists (and the points
    // of their entries) are kept from step to step, so a step allocates only when it meets
    // more contacts than any step before.
    std::span<const Entry> Collect(btCollisionWorld& world, float touchTolerance);
    // The collider left the world (or its body was rebuilt); touching it again is a new entry.
    void Forget(const Collider& collider);
    // A shape was replaced or an object left Bullet's world: the kept pair tests start afresh.
    void ShapesChanged() { DropAllAlgorithms(); }
    // Calls OnTriggerEnter / OnCollisionEnter on both sides' components, skipping whatever a
    // previous call destroyed or deactivated. The collision handed over is the tracker's and
    // lasts for the call.
    void Deliver(std::span<const Entry> entries);

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

    // One touching point of a collider pair found by an exact test, the first as seen first.
    struct FoundPoint {
        Collider* first;
        Collider* second;
        ContactPoint point;
    };

  private:
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        auto operator<=>(const Key&) const = default;
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    static glm::vec3 VelocityOf(const Collider& collider);
    void Add(Collider* a, Collider* b, const ContactPoint& point);
    void AddManifold(const btPersistentManifold& manifold, float touchTolerance);
    std::size_t EntryFor(Collider* a, Collider* b);

    // The exact test of one object pair keeps its narrow-phase algorithm from step to step, as
    // the world keeps those of its pairs: made anew each step, a compound's allocates. They
    // live in a dispatcher of their own, so the world's solver never sees their manifolds.
    struct PairAlgorithm {
        const btCollisionObject* a;
        const btCollisionObject* b;
        const btCollisionShape* shapeA;
        const btCollisionShape* shapeB;
        btCollisionAlgorithm* algorithm;
        bool used;
    };
    void TestPair(btCollisionWorld& world, const btCollisionObject* a, const btCollisionObject* b);
    btCollisionAlgorithm* AlgorithmFor(btCollisionWorld& world, const btCollisionObject* a,
                                       const btCollisionObject* b);
    void DropUnusedAlgorithms();
    void DropAllAlgorithms();

    std::vector<Key> touching_;  // sorted
    std::vector<Key> touchingNext_;
    std::vector<Entry> now_;  // the first nowCount_ are this step's; the rest keep capacity
    std::vector<Key> nowKeys_;
    std::size_t nowCount_ = 0;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> tested_;
    std::vector<FoundPoint> found_;
    std::unique_ptr<btCollisionDispatcher> pairDispatcher_;
    std::vector<PairAlgorithm> pairAlgorithms_;
    std::vector<Entry> entered_;  // the first enteredCount_ are this step's
    std::size_t enteredCount_ = 0;
    std::unique_ptr<Collision> collisionStore_;  // handed to every OnCollisionEnter
};

}  // namespace sc
