/*
 * Rasterises lines of text on first use, packs their coverage into shared textures and returns
 * where each line lies. Get looks a line up by text, language, size and weight; on a miss it
 * renders it, has Place find room, and uploads the bytes. Lines too large for a page get their own
 * texture if the GPU allows the size. EndFrame moves the frame counter that Get stamps on lines,
 * and from that decides which lines and pages to drop.
 */
#include "engine/render/gl_text_cache.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/sdl/sdl_text.h"

namespace sc {

namespace {

// One pixel of clear space between lines keeps linear filtering from bleeding.
constexpr int kPadding = 1;
// The coverage buffer is kept between lines up to this size (a few lines of large text), so
// a changing counter rasterises without allocating; a larger one is let go after its line.
constexpr std::size_t kKeptCoverageBytes = 256 * 1024;

}  // namespace

GlTextCache::~GlTextCache() {
    // A line in a page shares the page's texture, so only lines with their own are deleted here
    // and the pages follow once each.
    for (auto& [key, entry] : lines_)
        if (entry.ownTexture) glDeleteTextures(1, &entry.line.texture);
    for (Page& page : pages_)
        if (page.texture) glDeleteTextures(1, &page.texture);
    if (clearFramebuffer_) glDeleteFramebuffers(1, &clearFramebuffer_);
}

// One byte a texel: lines are drawn white, so only their coverage is kept, and the shader
// reads it from the red channel (GL 3.3 and WebGL 2 alike, no swizzle needed).
unsigned GlTextCache::NewTexture(glm::ivec2 size, const void* pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Cleared to transparent by the GPU, so padding and unused space sample as nothing without a
// page-sized buffer filled and uploaded from here.
void GlTextCache::ClearToTransparent(unsigned texture) {
    // A page can be opened between other GL work, so the state changed below is read first and put
    // back at the end.
    GLint framebuffer = 0;
    GLfloat clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLboolean writeMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glGetBooleanv(GL_COLOR_WRITEMASK, writeMask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (!clearFramebuffer_) glGenFramebuffers(1, &clearFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, clearFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Scissor and colour mask both limit glClear, and either could leave part of the page with
    // undefined texels.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Detached because deleting a texture does not detach it from a framebuffer that is not bound,
    // which would keep a dropped page's storage alive.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColorMask(writeMask[0], writeMask[1], writeMask[2], writeMask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

int GlTextCache::NewPage() {
    Page page;
    page.texture = NewTexture({kPageSize, kPageSize}, nullptr);
    ClearToTransparent(page.texture);
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

// Shelf packing, with padding added to the right and below. On a new page a 200x30 line goes to
// (0, 0) and leaves the cursor at 201 on a shelf 31 high. A 300x20 line fits beside it at (201,
// 0), cursor 502. A 600x20 line would end at 1103, past 1024, so it opens a shelf at y = 31.
int GlTextCache::Place(glm::ivec2 size, glm::ivec2& at) {
    const int w = size.x + kPadding;
    const int h = size.y + kPadding;
    // Padding counts, so a line exactly 1024 pixels wide is already too large for a page.
    if (w > kPageSize || h > kPageSize) return -1;
    // Not a pure test: when it opens a new shelf it moves the page's cursor there, and the room
    // left on the old shelf is given up.
    auto fits = [&](Page& page) {
        if (page.cursorX + w <= kPageSize && h <= page.shelfHeight) return true;
        // A new shelf under the current one.
        const int nextY = page.shelfY + page.shelfHeight;
        if (nextY + h > kPageSize) return false;
        page.shelfY = nextY;
        page.shelfHeight = h;
        page.cursorX = 0;
        return true;
    };
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        if (page.shelfHeight == 0) page.shelfHeight = h;
        if (!fits(page)) continue;
        at = {page.cursorX, page.shelfY};
        page.cursorX += w;
        ++page.lines;
        return static_cast<int>(i);
    }
    const int index = NewPage();
    Page& page = pages_[static_cast<std::size_t>(index)];
    page.shelfHeight = h;
    at = {0, 0};
    page.cursorX = w;
    page.lines = 1;
    return index;
}

// Takes the alpha byte out of 32-bit pixels. Source rows are stepped by pitch, which may be more
// than four bytes times the width. The pointer is valid only until the next call, since the buffer
// is reused.
const std::uint8_t* GlTextCache::Coverage(const SDL_Surface& surface) {
    const auto w = static_cast<std::size_t>(surface.w);
    const auto h = static_cast<std::size_t>(surface.h);
    coverage_.resize(w * h);
    const Uint8 shift = surface.format->Ashift;
    for (std::size_t y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                            y * static_cast<std::size_t>(surface.pitch));
        std::uint8_t* out = coverage_.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) out[x] = static_cast<std::uint8_t>(row[x] >> shift);
    }
    return coverage_.data();
}

void GlTextCache::ReleaseCoverage() {
    if (coverage_.capacity() > kKeptCoverageBytes) coverage_ = {};
}

// Lines remember their page by texture and not by index, because erasing a page shifts the indices
// after it.
GlTextCache::Page* GlTextCache::PageOf(unsigned texture) {
    for (Page& page : pages_)
        if (page.texture == texture) return &page;
    return nullptr;
}

// Every lookup stamps the current frame, which keeps the line alive in EndFrame. A line that could
// not be rendered or is too large for the GPU is stored too, with texture 0, so it is not tried
// again each frame. Map nodes do not move, so the reference holds until EndFrame drops the line.
const GlTextCache::Line& GlTextCache::Get(const std::string& utf8, const std::string& language,
                                          int pixelSize, bool bold) {
    Key key{utf8, language, pixelSize, bold};
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (SDL_Surface* surface = text_.RenderLine(utf8, language, pixelSize, bold)) {
        glm::ivec2 at{0};
        const int page = Place({surface->w, surface->h}, at);
        if (page >= 0) {
            Line& line = entry.line;
            line.texture = pages_[static_cast<std::size_t>(page)].texture;
            line.size = {surface->w, surface->h};
            const float s = 1.0f / kPageSize;
            line.uvMin = glm::vec2(at) * s;
            line.uvMax = glm::vec2(at + line.size) * s;
            glBindTexture(GL_TEXTURE_2D, line.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, surface->w, surface->h, GL_RED,
                            GL_UNSIGNED_BYTE, Coverage(*surface));
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        } else {
            GLint maxSize = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
            if (surface->w <= maxSize && surface->h <= maxSize) {
                // The default uvMin 0 and uvMax 1 already span a texture that holds just this
                // line.
                entry.line.texture = NewTexture({surface->w, surface->h}, Coverage(*surface));
                entry.line.size = {surface->w, surface->h};
                entry.ownTexture = true;
            }
        }
        SDL_FreeSurface(surface);
        ReleaseCoverage();
    }
    return lines_.emplace(std::move(key), entry).first->second.line;
}

void GlTextCache::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With keepFrames 120, a line last used in frame 0 survives while the counter is at most
        // 120 and goes when it reaches 121.
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.ownTexture)
                glDeleteTextures(1, &it->second.line.texture);
            else if (Page* page = PageOf(it->second.line.texture))
                --page->lines;
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    // Space in a page is not reused line by line; a page is freed when it holds none.
    std::erase_if(pages_, [](const Page& page) {
        if (page.lines > 0) return false;
        glDeleteTextures(1, &page.texture);
        return true;
    });
}

}  // namespace sc
