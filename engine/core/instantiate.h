#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_template.h"

namespace sc {

class GameObject;
class Transform;

// Builds a fresh tree from the template inside one build scope (so the components' Awake sees
// the fields the template set), under `parent`, and puts it at the world pose. Null, with a
// log line, for an empty template or one that builds nothing.
GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
// At the template's own local pose under `parent`.
GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

}  // namespace sc
