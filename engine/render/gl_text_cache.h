#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Surface;

namespace sc {

class SdlText;

// Lines of text rasterised into shared atlas pages, so that a panel's text and shapes go
// out in few draws. Lines are kept while they are drawn and dropped after a while unused; a
// page goes once none of its lines is left.
class GlTextCache {
  public:
    struct Line {
        unsigned texture = 0;
        glm::ivec2 size{0};
        glm::vec2 uvMin{0.0f};  // top-left of the line in its page
        glm::vec2 uvMax{1.0f};
    };
    // 1 MiB a page: a lobby's text fits in one or two; a line wider than a page gets a
    // texture of its own.
    static constexpr int kPageSize = 1024;

    explicit GlTextCache(SdlText& text) : text_(text) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // An empty Line (texture 0) when nothing could be drawn.
    const Line& Get(const std::string& utf8, const std::string& language, int pixelSize, bool bold);
    // Called once a frame; drops lines unused for `keepFrames` frames.
    void EndFrame(int keepFrames = 120);
    std::size_t Size() const { return lines_.size(); }
    std::size_t PageCount() const { return pages_.size(); }

  private:
    struct Entry {
        Line line;
        std::int64_t lastUsed = 0;
        bool ownTexture = false;  // too large for a page
    };
    // Lines are packed on shelves: rows as high as their first line, filled left to right.
    struct Page {
        unsigned texture = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
        int lines = 0;
    };
    using Key = std::tuple<std::string, std::string, int, bool>;

    // A place for a picture of `size`, opening a shelf or a page as needed: the page's index,
    // or -1 when it is larger than a page.
    int Place(glm::ivec2 size, glm::ivec2& at);
    int NewPage();
    void ClearToTransparent(unsigned texture);
    static unsigned NewTexture(glm::ivec2 size, const void* pixels);
    // The line's alpha, one byte a pixel with rows packed, in a buffer kept for the next line.
    const std::uint8_t* Coverage(const SDL_Surface& surface);
    void ReleaseCoverage();
    Page* PageOf(unsigned texture);

    SdlText& text_;
    std::map<Key, Entry> lines_;
    std::vector<Page> pages_;
    std::vector<std::uint8_t> coverage_;
    unsigned clearFramebuffer_ = 0;  // for clearing new pages
    std::int64_t frame_ = 0;
};

}  // namespace sc
