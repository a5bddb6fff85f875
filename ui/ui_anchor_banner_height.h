#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// Keeps its object at the world height of the bottom strip "BannerPanel", every frame.
class UIAnchorBannerHeight : public Component {
  public:
    static constexpr const char* kBannerName = "BannerPanel";

    void Start() override;

  private:
    Routine Anchoring();
};

}  // namespace sc
