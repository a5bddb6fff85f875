#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sc {

// Keeps a visible piece where a bone of the rig carries it: the pose it has against the bone
// when it first updates is held from then on, so a model that is not parented to the rig
// (skins swap its meshes in place) still falls with the ragdoll.
class BoneFollower : public Component {
  public:
    Transform* m_bone = nullptr;

    void LateUpdate() override;

  private:
    bool m_bBound = false;
    glm::vec3 m_offsetPosition{0.0f};
    glm::quat m_offsetRotation = glm::identity<glm::quat>();
};

}  // namespace sc
