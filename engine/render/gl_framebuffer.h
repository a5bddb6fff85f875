#pragma once

#include <glm/vec2.hpp>

#include "engine/render/rgba_image.h"

namespace sc {

// An offscreen colour + depth target, so that a screenshot has exactly the asked size
// whatever the window or screen.
class GlFramebuffer {
  public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool Create(glm::ivec2 size);
    void Bind() const;
    static void BindDefault();
    glm::ivec2 Size() const { return size_; }
    // The pixels of the bound framebuffer, rows from the top, alpha opaque.
    static RgbaImage ReadPixels(glm::ivec2 size);

  private:
    void Release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace sc
