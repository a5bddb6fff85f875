#pragma once

#include "engine/physics/collider.h"

namespace sc {

// An axis-aligned box in its object's local space.
class BoxCollider : public Collider {
  public:
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace sc
