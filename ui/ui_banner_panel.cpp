#include "ui/ui_banner_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sc {

void UIBannerPanel::SetBannerCoverSize() {
    RectTransform& rect = RectTransform::Of(GetGameObject());
    const glm::vec2 offsetMin = rect.OffsetMin();
    rect.SetOffsetMin({offsetMin.x, 0.0f});
    const glm::vec2 sizeDelta = rect.SizeDelta();
    rect.SetSizeDelta({sizeDelta.x, 0.0f});
}

}  // namespace sc
