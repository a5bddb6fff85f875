#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sc {

class Prefs;

// One display's desktop area, in SDL's global window coordinates, and the part of it a window
// may use (without panels and docks; the whole area where nothing is reserved).
struct DisplayArea {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    glm::ivec2 usableOrigin{0};
    glm::ivec2 usableSize{0};
};

// Where the window was when the game last closed: its display, its last place and size as a
// window (never a full-screen size: while it was full screen, the place and size it had
// before, so leaving full screen goes back there) and whether it was full screen. Kept in the
// plain preference store under "WindowState" as a small JSON object, so it lives in the data
// folder.
struct WindowPlacement {
    int display = 0;
    std::optional<glm::ivec2> position;  // none: centred on the display
    glm::ivec2 size{540, 960};
    bool fullscreen = false;

    static constexpr const char* kPrefKey = "WindowState";

    // The stored state, or `defaults` when there is none; an entry that does not parse or
    // holds values of the wrong kind is logged, and what cannot be used is left at default.
    static WindowPlacement Load(Prefs& prefs, const WindowPlacement& defaults);
    void Save(Prefs& prefs) const;

    // The placement made to fit the displays connected now, each change logged: a display
    // that is gone becomes the first one, with the window centred there; a size that is the
    // whole display's (a full-screen size an older build stored as the window's) becomes
    // `freshSize`, centred; a size is kept between `minSize` and the display's usable size;
    // and a window not wholly inside the usable area is moved inside it, as little as it can.
    WindowPlacement FitTo(const std::vector<DisplayArea>& displays, glm::ivec2 minSize,
                          glm::ivec2 freshSize) const;

    std::string ToJson() const;
    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace sc
