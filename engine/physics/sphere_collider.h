#pragma once

#include "engine/physics/collider.h"

namespace sc {

// A sphere; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace sc
