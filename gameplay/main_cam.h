#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Camera;
class GameObject;

// On the main camera's object: the inset camera that frames the current enemy, and the top
// boundary the view keeps above that enemy. The level scene manager places the inset camera.
class MainCam : public Component {
  public:
    Handle<Camera> m_enemyCam;
    Handle<GameObject> m_objEnemyCamBorder;

    // The camera controller's top boundary = inset camera y + 4, and vertical following on.
    void SetNumetricBoundary();
    // The inset camera's y - 5: below it, the enemy is out of the main view.
    float GetBoundary() const;
};

}  // namespace sc
