#pragma once

#include <glm/vec3.hpp>

namespace sc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The answer of a ray cast. The pointers stay valid until the end of the frame unless the
// object is destroyed immediately.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace sc
