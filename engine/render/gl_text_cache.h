#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <glm/vec2.hpp>

namespace sc {

class SdlText;

// Lines of text rasterised into textures, kept while they are drawn and dropped after a
// while unused.
class GlTextCache {
  public:
    struct Line {
        unsigned texture = 0;
        glm::ivec2 size{0};
    };

    explicit GlTextCache(SdlText& text) : text_(text) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // An empty Line (texture 0) when nothing could be drawn.
    const Line& Get(const std::string& utf8, const std::string& language, int pixelSize, bool bold);
    // Called once a frame; drops lines unused for `keepFrames` frames.
    void EndFrame(int keepFrames = 120);
    std::size_t Size() const { return lines_.size(); }

  private:
    struct Entry {
        Line line;
        std::int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, std::string, int, bool>;

    SdlText& text_;
    std::map<Key, Entry> lines_;
    std::int64_t frame_ = 0;
};

}  // namespace sc
