/*
 * Keeps a queue of timed positions, oldest in front, and derives width and colour from a point's
 * age when asked, so nothing stored has to be updated as the trail fades.
 */
#include "engine/anim/trail_renderer.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace sc {

float TrailRenderer::AgeFraction(const Point& point) const {
    // A zero or negative lifetime counts as fully aged, which also avoids dividing by zero.
    if (time <= 0.0f) return 1.0f;
    const double age = Time::Seconds() - point.createdAt;
    return std::clamp(static_cast<float>(age / static_cast<double>(time)), 0.0f, 1.0f);
}

float TrailRenderer::WidthAt(const Point& point) const {
    return glm::mix(startWidth, endWidth, AgeFraction(point));
}

glm::vec4 TrailRenderer::ColorAt(const Point& point) const {
    return glm::mix(startColor, endColor, AgeFraction(point));
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Seconds();
    // Points are appended in time order, so the scan can stop at the first one still young enough.
    while (!points_.empty() && now - points_.front().createdAt >= static_cast<double>(time))
        points_.pop_front();
    if (!emitting) return;
    const glm::vec3 here = GetTransform().Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace sc
