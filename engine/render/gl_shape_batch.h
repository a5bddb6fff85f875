#pragma once

#include <vector>

#include "engine/graphics/quad_vertex.h"

namespace sc {

// Streams shape vertices (sprites, particles, trails, UI) to the GPU and draws them.
class GlShapeBatch {
  public:
    GlShapeBatch() = default;
    ~GlShapeBatch();
    GlShapeBatch(const GlShapeBatch&) = delete;
    GlShapeBatch& operator=(const GlShapeBatch&) = delete;

    void Init();
    // Uploads the vertices; Draw then draws ranges of them.
    void Upload(const std::vector<QuadVertex>& vertices);
    void Draw(int first, int count);

  private:
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace sc
