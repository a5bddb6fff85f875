/*
 * Turns a radius and a scale into a Bullet sphere and reports radius changes through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/log.h"

namespace sc {

void SphereCollider::SetRadius(float radius) {
    // The negated comparison also refuses NaN; zero passes.
    if (!(radius >= 0.0f)) {
        Log::Warn("SphereCollider radius {} is not valid; kept {}", radius, radius_);
        return;
    }
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float r = std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-3f);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace sc
