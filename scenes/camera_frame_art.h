#pragma once

#include "engine/camera/camera.h"

namespace sc {

class GameObject;
class Transform;

// The frame around the inset camera's picture: a dark timber frame with iron corners and a
// red banner carrying a skull at its top, so that the inset reads as a window onto the
// enemy rather than a part of the stage.
namespace CameraFrameArt {
// "EnemyCamBorder" under `canvas`, covering `rect` (the camera's part of the screen) and
// inactive until the stage shows the inset.
GameObject* BuildInsetFrame(Transform& canvas, const Camera::Rect& rect);
}  // namespace CameraFrameArt

}  // namespace sc
