/*
 * Answers ray casts against the Bullet world. Both casts normalize the ray, bring Bullet up to
 * date with the transforms, and then run Bullet's ray test with a callback that asks Queryable
 * about each candidate object before its shape is tested. MakeHit turns what the callback stored
 * into engine objects. The callbacks also keep the child shape index, since one body can carry
 * several colliders.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_user_index.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace sc {

// ---- Queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Queryable(const btCollisionObject* o, int layerMask, bool hitTriggers) const {
    // The user index tells which type the user pointer has, so it must be checked before the cast.
    if (o->getUserIndex() == BulletUserIndex::kCollider) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c->isTrigger_ && !hitTriggers) return false;
        // Bit n of the mask admits layer n: the default mask ~(1 << 2) shifted right by 2 ends in
        // a 0 bit, so layer 2 is refused.
        return (layerMask >> c->layer_) & 1;
    }
    if (o->getUserIndex() == BulletUserIndex::kBody) {
        const auto* r = static_cast<const Rigidbody*>(o->getUserPointer());
        // A body is judged by its own layer. Without parts it has no collider to report, so the
        // small sphere it is constructed with cannot be hit.
        return !r->parts_.empty() && ((layerMask >> r->layer_) & 1);
    }
    return false;
}

RaycastHit PhysicsWorld::MakeHit(const btCollisionObject* o, int childIndex, const glm::vec3& point,
                                 const glm::vec3& normal, float distance) const {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = ContactTracker::ColliderOf(o, childIndex);
    // Without a collider the object pointers stay null, while point, normal and distance are still
    // filled in.
    if (hit.collider) {
        hit.gameObject = &hit.collider->GetGameObject();
        hit.transform = &hit.collider->GetTransform();
        hit.rigidbody = hit.collider->AttachedRigidbody();
    }
    return hit;
}

namespace {

constexpr float kFarAway = 1.0e6f;

// The filters are template arguments rather than std::function, so a ray cast allocates nothing.
template <typename Accept>
struct ClosestFiltered : btCollisionWorld::ClosestRayResultCallback {
    Accept accept;
    int childIndex = -1;
    ClosestFiltered(const btVector3& from, const btVector3& to, Accept a)
        : ClosestRayResultCallback(from, to), accept(a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex. The info may be a
        // temporary of the ray test, so the index is copied now. Bullet reports a hit here when it
        // is nearer than the last one, so the final value belongs to the closest hit.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Collects every accepted hit. The base class appends one entry to each of its arrays per call and
// does not shorten the ray, so childIndices, filled in the same call, matches them index by index.
template <typename Accept>
struct AllFiltered : btCollisionWorld::AllHitsRayResultCallback {
    Accept accept;
    btAlignedObjectArray<int> childIndices;
    AllFiltered(const btVector3& from, const btVector3& to, Accept a)
        : AllHitsRayResultCallback(from, to), accept(a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        childIndices.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// A usable ray: unit direction and finite length; a zero-length ray hits nothing.
bool Prepare(const Ray& ray, float& maxDistance, glm::vec3& direction) {
    const float length = glm::length(ray.direction);
    // The comparisons are negated so that a NaN length is refused as well.
    if (!(length > 1e-8f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    direction = ray.direction / length;
    // An infinite distance is allowed in but must be cut: infinity times a zero direction
    // component would put NaN into the ray's end point.
    maxDistance = std::min(maxDistance, kFarAway);
    return true;
}

}  // namespace

// An explicit Ignore or Collide overrides the world's setting.
bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal
               ? queriesHitTriggers_
               : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    glm::vec3 direction;
    if (!Prepare(ray, maxDistance, direction)) return false;
    // Must come before the ray test, or it would meet objects at their old poses.
    SyncTransforms();
    const bool hitTriggers = HitsTriggers(triggers);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + direction * maxDistance);
    ClosestFiltered cb(
        from, to, [&](const btCollisionObject* o) { return Queryable(o, layerMask, hitTriggers); });
    bullet_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // A caller that needs just a yes or no may pass null, and on a miss *hit is left untouched.
    // The fraction runs from 0 to 1 along the ray, so 0.25 with a maxDistance of 40 gives a
    // distance of 10.
    if (hit)
        *hit = MakeHit(cb.m_collisionObject, cb.childIndex, ToGlm(cb.m_hitPointWorld),
                       glm::normalize(ToGlm(cb.m_hitNormalWorld)),
                       cb.m_closestHitFraction * maxDistance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 direction;
    if (!Prepare(ray, maxDistance, direction)) return hits;
    SyncTransforms();
    const bool hitTriggers = HitsTriggers(triggers);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + direction * maxDistance);
    AllFiltered cb(
        from, to, [&](const btCollisionObject* o) { return Queryable(o, layerMask, hitTriggers); });
    bullet_->world.rayTest(from, to, cb);
    // One object can appear several times, for instance once for each child of a compound that the
    // ray meets.
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        hits.push_back(MakeHit(
            cb.m_collisionObjects[i], cb.childIndices[i], ToGlm(cb.m_hitPointWorld[i]),
            glm::normalize(ToGlm(cb.m_hitNormalWorld[i])), cb.m_hitFractions[i] * maxDistance));
    // Bullet reports hits in the order it visits objects, not by distance. Hits at equal distances
    // come out in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace sc
