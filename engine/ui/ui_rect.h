/*
 * A small value type for rectangle arithmetic, stored as two corners; a negative size is kept as
 * given.
 */
#pragma once

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace sc {

// An axis-aligned rectangle; y grows upwards (screen pixels have their origin bottom-left).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiRect FromPositionSize(glm::vec2 position, glm::vec2 size) {
        return {position, position + size};
    }
    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so two touching rectangles both contain a point on their common
    // border.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        // Spans 0..10 and 20..30 do not meet and give min 20, max 10; raising max to 20 makes the
        // width 0 and not -10.
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace sc
