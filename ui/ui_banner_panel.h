#pragma once

#include "engine/core/component.h"

namespace sc {

// On the bottom strip "BannerPanel": lays the strip on the screen's bottom edge with no height
// each time it becomes active. Panels that rest on the strip read its height.
class UIBannerPanel : public Component {
  public:
    void OnEnable() override { SetBannerCoverSize(); }

    void SetBannerCoverSize();
};

}  // namespace sc
