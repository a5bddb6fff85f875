#include "engine/render/gl_text_cache.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/sdl/sdl_text.h"

namespace sc {

GlTextCache::~GlTextCache() {
    for (auto& [key, entry] : lines_)
        if (entry.line.texture) glDeleteTextures(1, &entry.line.texture);
}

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
        entry.line.size = {surface->w, surface->h};
        glGenTextures(1, &entry.line.texture);
        glBindTexture(GL_TEXTURE_2D, entry.line.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, surface->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(surface);
    }
    return lines_.emplace(std::move(key), entry).first->second.line;
}

void GlTextCache::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.line.texture) glDeleteTextures(1, &it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sc
