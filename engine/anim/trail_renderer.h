#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ring_buffer.h"

namespace sc {

// A ribbon behind a moving object, visual only. In LateUpdate it records the object's world
// position whenever it has moved minVertexDistance since the last point, and drops points
// older than `time` seconds (scaled time). The renderer reads Points(); width and colour run
// from the start values at the newest point to the end values at the oldest.
class TrailRenderer : public Component {
  public:
    struct Point {
        glm::vec3 position{0.0f};
        double createdAt = 0.0;
    };

    float time = 0.5f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;  // false: no new points; the old ones still fade

    void Clear() { points_.clear(); }
    const RingBuffer<Point>& Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // 0 at the newest point, 1 at a point `time` seconds old.
    float AgeFraction(const Point& point) const;
    float WidthAt(const Point& point) const;
    glm::vec4 ColorAt(const Point& point) const;

    TrailRenderer() { points_.reserve(kPointRoom); }

    void LateUpdate() override;

  private:
    // Points made room for with the trail, so that its flights allocate nothing.
    static constexpr std::size_t kPointRoom = 32;

    RingBuffer<Point> points_;  // keeps its room: a trail in flight allocates nothing
};

}  // namespace sc
