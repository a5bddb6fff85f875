#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sc {

class Prefs;

// One display's desktop area, in SDL's global window coordinates.
struct DisplayArea {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};

// Where the window was when the game last closed: its display, its place and size as a
// window (also while it was full screen, so leaving full screen goes back there) and whether
// it was full screen. Kept in the plain preference store under "WindowState" as a small JSON
// object, so it lives in the data folder.
struct WindowPlacement {
    int display = 0;
    std::optional<glm::ivec2> position;  // none: centred on the display
    glm::ivec2 size{540, 960};
    bool fullscreen = false;

    static constexpr const char* kPrefKey = "WindowState";
    // Part of the window that must stay on its display to be found and dragged back.
    static constexpr int kGripMargin = 64;

    // The stored state, or `defaults` when there is none; an entry that does not parse or
    // holds values of the wrong kind is logged, and what cannot be used is left at default.
    static WindowPlacement Load(Prefs& prefs, const WindowPlacement& defaults);
    void Save(Prefs& prefs) const;

    // The placement made to fit the displays connected now: a display that is gone becomes
    // the first one, a size is kept between `minSize` and the display's size, and a place
    // that would leave the window off its display centres it there. Each change is logged.
    WindowPlacement FitTo(const std::vector<DisplayArea>& displays, glm::ivec2 minSize) const;

    std::string ToJson() const;
    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace sc
