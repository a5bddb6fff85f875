#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// A UI marker over a world object: after every update it moves to the main camera's screen
// point of the target.
class UIFollowTarget : public Component {
  public:
    Handle<GameObject> m_target;

    void LateUpdate() override;
};

}  // namespace sc
