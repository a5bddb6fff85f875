#pragma once

#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"

namespace sc {

class Camera;

// The cameras that are enabled, so that Camera::Main() does not scan every component.
class CameraRegistry : public EngineSystem {
  public:
    void Add(Camera& camera);
    void Remove(const Camera& camera);
    // Live entries, in the order they were enabled.
    std::vector<Camera*> Cameras() const;

  private:
    std::vector<Handle<Camera>> cameras_;
};

}  // namespace sc
