#pragma once

#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"

namespace sc {

class Animator;

// Steps every enabled animator once per frame, after the frame's routines.
class AnimatorSystem : public EngineSystem {
  public:
    void Add(Animator& animator);
    void Remove(const Animator& animator);
    void AfterFrameWaits() override;

  private:
    std::vector<Handle<Animator>> animators_;
};

}  // namespace sc
