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
    // The first live entry that `accept` takes, without building a list.
    template <typename Accept>
    Camera* FindFirst(Accept accept) const {
        for (const auto& h : cameras_)
            if (Camera* c = h.Get(); c && accept(*c)) return c;
        return nullptr;
    }
    // Live entries appended to `out`, which the caller keeps between frames.
    void AppendCameras(std::vector<Camera*>& out) const;

  private:
    std::vector<Handle<Camera>> cameras_;
};

}  // namespace sc
