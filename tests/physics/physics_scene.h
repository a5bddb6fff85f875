/*
 * Builds small physics scenes for tests and moves them on in fixed steps. The test layers are
 * named during static initialisation; after that a test creates an Engine, adds objects with
 * MakeBox and AddBody, calls Steps, and looks at where things ended up or at what a ContactLog
 * wrote down.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace sc::test {

constexpr float kStep = 0.02f;

// The engine names only its built-in layers; these tests name four of their own, as a game
// does, once for the whole program before any test runs.
inline constexpr int kActorLayer = 8;
inline constexpr int kGroundLayer = 9;
inline constexpr int kMoverLayer = 10;
inline constexpr int kWallLayer = 11;

// The chain stops at the first refused name, which leaves the layers after it unnamed.
inline bool NameTestLayers() {
    return Layers::Define(kActorLayer, "Actor") && Layers::Define(kGroundLayer, "Ground") &&
           Layers::Define(kMoverLayer, "Mover") && Layers::Define(kWallLayer, "Wall");
}
// Being inline, this is one variable for all files that include the header, so its initialiser
// runs a single time.
inline const bool kTestLayersNamed = NameTestLayers();

// At 0.02 s per tick, 50 steps stand for one second.
inline void Steps(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
}

inline GameObject* MakeBox(const std::string& name, const glm::vec3& position,
                           const glm::vec3& size, int layer = Layers::kDefault,
                           Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    // The position is in world space even under a parent, while the collider's size is still
    // multiplied by the parent's scale.
    o->GetTransform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider>().SetSize(size);
    return o;
}

inline Rigidbody& AddBody(GameObject& o, bool kinematic, bool gravity = true) {
    auto& body = o.AddComponent<Rigidbody>();
    body.SetIsKinematic(kinematic);
    body.SetUseGravity(gravity);
    return body;
}

// Writes down every contact and trigger entry its object hears about.
class ContactLog : public Component {
  public:
    // Names are kept as copies, so an entry stays readable after the other object is gone. Both
    // vectors stay zero for a trigger.
    struct Entry {
        std::string other;
        bool trigger;
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({other.GetGameObject().Name(), true});
    }
    void OnCollisionEnter(const Collision& c) override {
        // Of several contacts only the first one's normal is kept; without contacts it is zero.
        entries.push_back({c.gameObject->Name(), false,
                           c.contacts.empty() ? glm::vec3(0.0f) : c.contacts.front().normal,
                           c.relativeVelocity});
    }
    int Count(const std::string& other, bool trigger) const {
        int n = 0;
        for (const auto& e : entries) n += e.other == other && e.trigger == trigger;
        return n;
    }
    std::vector<Entry> entries;
};

}  // namespace sc::test
