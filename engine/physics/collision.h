#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/contact_point.h"

namespace sc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter receives: the other side of a new contact. The pointers are valid for
// the duration of the call; keep a Handle to hold on to any of them.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    glm::vec3 relativeVelocity{0.0f};  // this side's velocity minus the other's
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        return contacts[static_cast<std::size_t>(index)];
    }
};

}  // namespace sc
