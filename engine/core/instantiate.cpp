/*
 * Runs a template's build function inside a build scope and, in the second overload, poses the
 * result before its components wake.
 */
#include "engine/core/instantiate.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    if (!tmpl.build) {
        Log::Error("Instantiate: the template '{}' is empty", tmpl.name);
        return nullptr;
    }
    BuildScope scope;
    GameObject* object = tmpl.build(parent);
    if (!object) Log::Error("Instantiate: the template '{}' built nothing", tmpl.name);
    return object;
}

GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    // Encloses the scope opened by the inner call; without it Awake could run when that one
    // closed, before the pose is set.
    BuildScope scope;
    GameObject* object = Instantiate(tmpl, parent);
    if (!object) return nullptr;
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    return object;
}

}  // namespace sc
