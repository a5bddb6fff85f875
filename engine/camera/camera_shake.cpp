/*
 * Draws the whole shake path in the constructor and then only interpolates along it, so playback
 * needs no random numbers. Advance moves the elapsed time, and Offset turns that time into a place
 * between two neighbouring points.
 */
#include "engine/camera/camera_shake.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera/camera_shake_preset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace sc {

CameraShake::CameraShake(const CameraShakePreset& preset, Random& random)
    : duration_(std::max(preset.duration, 0.0f)) {
    // At least one change, so the path has three points even at zero duration. A vibrato of 20
    // over 0.2 seconds gives 4 changes and 6 points.
    int changes = std::max(1, static_cast<int>(std::lround(preset.vibrato * duration_)));
    if (changes > kMaxChanges) {
        Log::Warn("Camera shake '{}': {} changes held to {}", preset.name, changes, kMaxChanges);
        changes = kMaxChanges;
    }
    Push(0.0f, 0.0f);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < changes; ++i) {
        const float amplitude =
            preset.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(changes) : 1.0f;
        const float radians = glm::radians(angle);
        Push(std::cos(radians) * preset.strength.x * amplitude,
             std::sin(radians) * preset.strength.y * amplitude);
        // Turning roughly back each time gives a shake rather than a drift.
        angle += 180.0f + random.Range(-preset.randomness, preset.randomness);
    }
    Push(0.0f, 0.0f);
}

glm::vec2 CameraShake::Advance(float dt) {
    elapsed_ = std::min(elapsed_ + std::max(dt, 0.0f), duration_);
    return Offset();
}

glm::vec2 CameraShake::Offset() const {
    if (duration_ <= 0.0f || elapsed_ >= duration_) return {0.0f, 0.0f};
    const float segments = static_cast<float>(count_ - 1);
    // With 6 points there are 5 segments: at half the duration position is 2.5, midway between
    // points 2 and 3. The end check above keeps index + 1 within the path.
    const float position = elapsed_ / duration_ * segments;
    const auto index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    return glm::mix(points_[index], points_[index + 1], fraction);
}

}  // namespace sc
