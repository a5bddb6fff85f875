/*
 * Applies one entry of the object's list of looks to its sprite renderer, by message or direct
 * call, and leaves the sprite as it was when the renderer or the entry is missing.
 */
#include "gameplay/background_obj.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite_renderer.h"

namespace sc {

void BackgroundObj::Awake() {
    RegisterMessage("RefreshImage",
                    [this](const MessageArg& arg) { RefreshImage(arg.Get<int>()); });
}

void BackgroundObj::RefreshImage(int iIdx) {
    auto* spriteRenderer = GetGameObject().GetComponent<SpriteRenderer>();
    if (!spriteRenderer) {
        Log::Error("BackgroundObj '{}' has no sprite renderer", Name());
        return;
    }
    // The sign is tested before the cast to an unsigned index; three looks accept 0 to 2.
    if (iIdx < 0 || iIdx >= static_cast<int>(m_sprite_Image.size())) {
        Log::Error("BackgroundObj '{}' has no image {}", Name(), iIdx);
        return;
    }
    const SpriteImage& image = m_sprite_Image[static_cast<std::size_t>(iIdx)];
    spriteRenderer->size = image.size;
    spriteRenderer->color = image.color;
}

}  // namespace sc
