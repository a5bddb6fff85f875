/*
 * Holds a capsule's radius, full height and axis, and turns them into the matching Bullet capsule.
 * A setter that changes a value calls ShapeChanged, so BuildShape later works from the new
 * numbers.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/log.h"

namespace sc {

void CapsuleCollider::SetRadius(float radius) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // along with negative values.
    if (!(radius >= 0.0f)) {
        Log::Warn("CapsuleCollider radius {} is not valid; kept {}", radius, radius_);
        return;
    }
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Warn("CapsuleCollider height {} is not valid; kept {}", height, height_);
        return;
    }
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = s[axis];
    // The cross-section has to stay round, so the larger of the two other scales wins. For Y (1)
    // these are indices 2 and 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Bullet takes the length between the cap centres: radius 0.5 and height 2 at scale 1 give a
    // cylinder of 1.
    const float r = std::max(radius_ * across, 1e-3f);
    // A capsule shorter than its two caps is a sphere.
    const float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Direction::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace sc
