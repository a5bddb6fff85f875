/*
 * Copies the world height of the banner strip to this object each frame, keeping its own x and
 * setting z to 0. The strip is looked up once, at the start, and the routine ends for good when
 * the strip is missing or later destroyed.
 */
#include "ui/ui_anchor_banner_height.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace sc {

void UIAnchorBannerHeight::Start() {
    StartRoutine("Anchoring", Anchoring());
}

Routine UIAnchorBannerHeight::Anchoring() {
    GameObject* found = GameObject::Find(kBannerName);
    if (!found) {
        Log::Error("UIAnchorBannerHeight: no \"{}\" to rest on", kBannerName);
        co_return;
    }
    Handle<GameObject> banner(found);
    while (banner) {
        const float x = GetTransform().Position().x;
        GetTransform().SetPosition({x, banner->GetTransform().Position().y, 0.0f});
        co_await NextFrame();
    }
}

}  // namespace sc
