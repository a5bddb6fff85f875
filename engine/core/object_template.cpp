/*
 * Builds an object from a template, then poses or parents it within one build scope, with a shared
 * helper logging empty templates and failed builds.
 */
#include "engine/core/object_template.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

namespace {
GameObject* Build(const ObjectTemplate& tmpl) {
    if (!tmpl) {
        Log::Error("Instantiate: the template '{}' is empty", tmpl.name);
        return nullptr;
    }
    GameObject* object = tmpl.build();
    if (!object) Log::Error("Instantiate: the template '{}' built nothing", tmpl.name);
    return object;
}
}  // namespace

GameObject* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    // Stays open until the return, so Awake sees the final pose and parent.
    BuildScope scope;
    GameObject* object = Build(tmpl);
    // Build has already logged the reason, so the null is only passed on.
    if (!object) return nullptr;
    Transform& t = object->GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (parent) t.SetParent(parent, true);
    return object;
}

GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    BuildScope scope;
    GameObject* object = Build(tmpl);
    if (!object) return nullptr;
    if (parent) object->GetTransform().SetParent(parent, false);
    return object;
}

}  // namespace sc
