/*
 * Stores the object's pose in the bone's frame on the first update that has a bone, then rebuilds
 * the world pose from it on later updates.
 */
#include "gameplay/bone_follower.h"

namespace sc {

void BoneFollower::LateUpdate() {
    if (!m_bone) return;
    Transform& self = GetTransform();
    const glm::quat boneRotation = m_bone->Rotation();
    const glm::vec3 bonePosition = m_bone->Position();
    if (!bound_) {
        const glm::quat inverse = glm::inverse(boneRotation);
        // Undoing the bone's rotation lets the offset turn with the bone.
        offsetPosition_ = inverse * (self.Position() - bonePosition);
        offsetRotation_ = inverse * self.Rotation();
        bound_ = true;
        return;
    }
    self.SetPosition(bonePosition + boneRotation * offsetPosition_);
    self.SetRotation(boneRotation * offsetRotation_);
}

}  // namespace sc
