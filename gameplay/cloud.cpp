/*
 * Moves the object along its own right axis once a frame in a coroutine and returns it to its
 * starting point when its screen position leaves the allowed range. Awake has to run first, as it
 * sets the origin, width and speed used by the later steps.
 */
#include "gameplay/cloud.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"

namespace sc {

void Cloud::Awake() {
    m_originPos = GetTransform().Position();
    // Without a sprite the width stays 0 and the cloud wraps as soon as its centre leaves the
    // screen.
    if (const auto* sprite = GetGameObject().GetComponent<SpriteRenderer>())
        m_fSpriteWidth = sprite->WorldSize().x * sprite->pixelsPerUnit;
    m_fMoveSpeed = m_fSpecifySpeed;
    if (m_fSpecifySpeed != 0.0f) return;
    // Random float ranges include their end; the drift speed stays below the maximum.
    do {
        m_fMoveSpeed = Random::Shared().Range(kRandomSpeedMin, kRandomSpeedMax);
    } while (m_fMoveSpeed >= kRandomSpeedMax);
}

void Cloud::OnEnable() {
    StartRoutine("Move", Move());
}

Routine Cloud::Move() {
    for (;;) {
        Drift(Time::Delta());
        co_await NextFrame();
    }
}

void Cloud::Drift(float dt) {
    const float direction = m_bMoveRight ? 1.0f : -1.0f;
    GetTransform().Translate(GetTransform().Right() * (direction * m_fMoveSpeed * dt));
    if (IsOffScreen()) GetTransform().SetPosition(m_originPos);
}

// Both edges are tested whatever the direction: a 1080 pixel screen and a 200 pixel sprite allow x
// from -200 to 1280. Without a camera the cloud drifts on and never wraps.
bool Cloud::IsOffScreen() const {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const float x = camera->WorldToScreenPoint(GetTransform().Position()).x;
    return x > static_cast<float>(Screen::Width()) + m_fSpriteWidth || x < -m_fSpriteWidth;
}

}  // namespace sc
