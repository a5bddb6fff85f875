/*
 * Owns an offscreen framebuffer with colour and depth renderbuffers, and reads pixels back into an
 * image. Create drops the previous target, checks the size against the driver's limit, builds the
 * new one and leaves it bound, so drawing can follow at once. ReadPixels is static and takes
 * whatever framebuffer is bound, so the target must still be bound when it is called.
 */
#include "engine/render/gl_framebuffer.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace sc {

GlFramebuffer::~GlFramebuffer() {
    Release();
}

void GlFramebuffer::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zero marks a name as not created, which lets Release run repeatedly or on a half-built
    // target.
    framebuffer_ = color_ = depth_ = 0;
}

bool GlFramebuffer::Create(glm::ivec2 size) {
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before anything is allocated; a refused size leaves no target, as the old one is
    // already gone.
    if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize) {
        Log::Error("cannot draw a {}x{} picture (the limit is {} a side)", size.x, size.y, maxSize);
        return false;
    }
    size_ = size;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("offscreen target {}x{} is incomplete (0x{:x})", size.x, size.y, status);
        BindDefault();
        Release();
        return false;
    }
    return true;
}

void GlFramebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlFramebuffer::BindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage GlFramebuffer::ReadPixels(glm::ivec2 size) {
    RgbaImage image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = image.pixels.data() + row * y;
        std::uint8_t* bottom = image.pixels.data() + row * (size.y - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // Alpha is the fourth byte of a pixel (3, 7, 11...). Blending may have left it below 255,
    // which would make the saved picture partly transparent.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace sc
