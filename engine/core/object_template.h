#pragma once

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sc {

class GameObject;
class Transform;

// An object template: builds an object tree (unparented, at the origin) and returns its root.
// Templates are written in scenes/; the game holds them in its `m_tmpl_...` fields.
struct ObjectTemplate {
    std::string name;
    std::function<GameObject*()> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the template inside one build scope (so the components' Awake sees the fields the
// template set), puts it at the world pose and then under `parent`, keeping that pose. Null,
// with a log line, for an empty template.
GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
// At the template's own pose, under `parent` (the local pose stays what the template set).
GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

}  // namespace sc
