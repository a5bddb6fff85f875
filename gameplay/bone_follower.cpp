/*
 * Records the piece's pose in the bone's frame on the first update with a bone, then rebuilds its
 * world pose from that.
 */
#include "gameplay/bone_follower.h"

namespace sc {

void BoneFollower::LateUpdate() {
    if (!m_bone) return;
    Transform& self = GetTransform();
    const glm::quat boneRotation = m_bone->Rotation();
    const glm::vec3 bonePosition = m_bone->Position();
    if (!m_bBound) {
        const glm::quat inverse = glm::inverse(boneRotation);
        // Stored in bone axes: under a bone turned 90 degrees about Z, a world offset of (0, 1, 0)
        // becomes (1, 0, 0).
        m_offsetPosition = inverse * (self.Position() - bonePosition);
        m_offsetRotation = inverse * self.Rotation();
        m_bBound = true;
        return;
    }
    self.SetPosition(bonePosition + boneRotation * m_offsetPosition);
    self.SetRotation(boneRotation * m_offsetRotation);
}

}  // namespace sc
