/*
 * Keeps the enabled cameras as handles, so a camera destroyed without Remove reads as null, is
 * skipped by the lookups, and is swept out by the next Remove of some other camera.
 */
#include "engine/camera/camera_registry.h"

#include <algorithm>

#include "engine/camera/camera.h"

namespace sc {

void CameraRegistry::Add(Camera& camera) {
    // A second Add keeps the camera's first place.
    for (const auto& h : cameras_)
        if (h.Get() == &camera) return;
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Remove(const Camera& camera) {
    std::erase_if(cameras_, [&](const Handle<Camera>& h) { return !h || h.Get() == &camera; });
}

std::vector<Camera*> CameraRegistry::Cameras() const {
    std::vector<Camera*> out;
    AppendCameras(out);
    return out;
}

void CameraRegistry::AppendCameras(std::vector<Camera*>& out) const {
    for (const auto& h : cameras_)
        if (Camera* c = h.Get()) out.push_back(c);
}

}  // namespace sc
