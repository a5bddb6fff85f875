#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/physics/contact_point.h"

class btCollisionObject;
class btCollisionWorld;

namespace sc {

class Collider;

// Finds the collider pairs that touch after a step and remembers them, so that each pair is
// reported once when it starts touching and again only after it has separated. Bodies the
// solver does not push apart (triggers, kinematic and following colliders) are re-tested
// exactly, because their cached contacts lag behind when one passes through the other.
class ContactTracker {
  public:
    struct Entry {
        Handle<Collider> a;
        Handle<Collider> b;
        std::vector<ContactPoint> points;  // normals point from b towards a
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        bool trigger = false;
    };

    // The pairs that began touching in the step just taken, in a repeatable order.
    std::vector<Entry> Collect(btCollisionWorld& world, float touchTolerance);
    // The collider left the world; touching it again is a new entry.
    void Forget(const Collider& collider);
    // Calls OnTriggerEnter / OnCollisionEnter on both sides' components, skipping whatever a
    // previous call destroyed or deactivated.
    static void Deliver(const std::vector<Entry>& entries);

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  private:
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
        }
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    static glm::vec3 VelocityOf(const Collider& collider);

    std::unordered_set<Key, KeyHash> touching_;
};

}  // namespace sc
