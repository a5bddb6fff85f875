/*
 * Static access to the PhysicsWorld of the current engine. Each call looks the world up again and
 * passes its arguments on, so nothing is stored here and an engine with that system must be
 * current.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace sc {

namespace {
PhysicsWorld& World() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(Ray{origin, direction}, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // The null pointer stands for the hit details this overload does not return.
    return World().Raycast(Ray{origin, direction}, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(ray, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(Ray{origin, direction}, maxDistance, layerMask, triggers);
}

glm::vec3 Physics::Gravity() {
    return World().Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    World().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores which layers collide, the opposite of this flag, so it is inverted here and
    // again when read back.
    World().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // LayersCollide is false for an index outside 0-31, so such a layer, 40 for instance, reads as
    // ignored.
    return !World().LayersCollide(layerA, layerB);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace sc
