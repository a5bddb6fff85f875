#include "ui/ui_banner_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sc {

void UIBannerPanel::SetBannerCoverSize() {
    // The size delta is the gap between the two offsets: both at the bottom edge give the strip
    // no height there, whatever its pivot.
    RectTransform& rect = RectTransform::Of(GetGameObject());
    rect.SetOffsetMin({rect.OffsetMin().x, 0.0f});
    rect.SetOffsetMax({rect.OffsetMax().x, 0.0f});
}

}  // namespace sc
