/*
 * Stores a box's size without signs and builds its Bullet shape from half extents, the form
 * btBoxShape takes.
 */
#include "engine/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace sc {

void BoxCollider::SetSize(const glm::vec3& size) {
    glm::vec3 checked = glm::abs(size);
    if (checked != size)
        Log::Warn("BoxCollider size ({}, {}, {}) made positive", size.x, size.y, size.z);
    if (checked == size_) return;
    size_ = checked;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    // Bullet needs some thickness; a flat box still blocks rays and bodies.
    const glm::vec3 half = glm::max(size_ * glm::abs(scale) * 0.5f, glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Keeps the collision margin within half of the thinnest half extent: 0.05 gives 0.025, and
    // from 0.08 upwards the margin stays at 0.04.
    shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

}  // namespace sc
