/*
 * Stores the window's place as JSON text in the preferences, reads it back and adapts it to the
 * displays at hand. Load starts from the defaults and replaces only what it can use, so damaged
 * text never stops the window from opening. FitTo works on a copy in a fixed order: display, size,
 * then position, because each step relies on the one before.
 */
#include "engine/platform/window_placement.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace sc {

namespace {

using Json = nlohmann::json;

// Reads one whole number member; a member of another kind is reported and skipped.
std::optional<int> IntMember(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number_integer()) {
        Log::Warn("Window state: \"{}\" is not a whole number; ignoring it", name);
        return std::nullopt;
    }
    // Read as long long so that the range is checked before narrowing to int: 1000000 is kept,
    // 1000001 is dropped. The limit also keeps the later sums of position and size far from
    // overflow.
    const auto value = it->get<long long>();
    if (value < -1'000'000 || value > 1'000'000) {
        Log::Warn("Window state: \"{}\" = {} is out of range; ignoring it", name, value);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Touching edges count as inside: a window 540 wide at x 1380 ends exactly at 1920 on a 1920 wide
// area.
bool Inside(glm::ivec2 position, glm::ivec2 size, glm::ivec2 origin, glm::ivec2 extent) {
    return glm::all(glm::greaterThanEqual(position, origin)) &&
           glm::all(glm::lessThanEqual(position + size, origin + extent));
}

}  // namespace

WindowPlacement WindowPlacement::Load(Prefs& prefs, const WindowPlacement& defaults) {
    if (!prefs.HasKey(kPrefKey)) return defaults;
    const std::string text = prefs.GetString(kPrefKey);
    // With exceptions turned off, text that does not parse gives a discarded value, which is
    // tested next.
    const Json state = Json::parse(text, nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        Log::Warn("Window state: \"{}\" is not a JSON object; the window opens as new", kPrefKey);
        return defaults;
    }
    WindowPlacement placement = defaults;
    if (auto display = IntMember(state, "display")) placement.display = *display;
    const auto x = IntMember(state, "x");
    const auto y = IntMember(state, "y");
    // A position needs both numbers; x without y leaves the default in place. Width and height are
    // paired in the same way.
    if (x && y) placement.position = glm::ivec2(*x, *y);
    const auto width = IntMember(state, "width");
    const auto height = IntMember(state, "height");
    if (width && height) placement.size = glm::ivec2(*width, *height);
    if (const auto it = state.find("fullscreen"); it != state.end()) {
        if (it->is_boolean())
            placement.fullscreen = it->get<bool>();
        else
            Log::Warn("Window state: \"fullscreen\" is not true or false; ignoring it");
    }
    return placement;
}

std::string WindowPlacement::ToJson() const {
    Json state = {
        {"display", display}, {"width", size.x}, {"height", size.y}, {"fullscreen", fullscreen}};
    // Without a position the keys are left out, and Load then keeps the position of its defaults.
    if (position) {
        state["x"] = position->x;
        state["y"] = position->y;
    }
    return state.dump();
}

void WindowPlacement::Save(Prefs& prefs) const {
    prefs.SetString(kPrefKey, ToJson());
}

WindowPlacement WindowPlacement::FitTo(const std::vector<DisplayArea>& displays, glm::ivec2 minSize,
                                       glm::ivec2 freshSize) const {
    WindowPlacement fitted = *this;
    // With no display known there is nothing to fit to, and the index below would have no valid
    // value.
    if (displays.empty()) return fitted;
    if (display < 0 || display >= static_cast<int>(displays.size())) {
        Log::Info("Window state: display {} is not connected; opening on display 0", display);
        fitted.display = 0;
        fitted.position.reset();
    }
    const DisplayArea& area = displays[static_cast<std::size_t>(fitted.display)];
    if (fitted.size == area.size && freshSize != area.size) {
        Log::Info(
            "Window state: size {}x{} is the whole of display {}, a full-screen size and "
            "not a window's; opening a {}x{} window centred there",
            fitted.size.x, fitted.size.y, fitted.display, freshSize.x, freshSize.y);
        fitted.size = freshSize;
        fitted.position.reset();
    }
    // On a display smaller than the minimum, the minimum wins. This also keeps the upper bound
    // from falling below the lower one, which clamp requires.
    const glm::ivec2 maxSize = glm::max(area.usableSize, minSize);
    const glm::ivec2 clamped = glm::clamp(fitted.size, minSize, maxSize);
    if (clamped != fitted.size) {
        Log::Info("Window state: size {}x{} does not fit display {} ({}x{} usable); using {}x{}",
                  fitted.size.x, fitted.size.y, fitted.display, area.usableSize.x,
                  area.usableSize.y, clamped.x, clamped.y);
        fitted.size = clamped;
    }
    if (fitted.position &&
        !Inside(*fitted.position, fitted.size, area.usableOrigin, area.usableSize)) {
        // With a usable area of 1920x1040 at 0,40, a 540x960 window may start at 1380,120 at the
        // farthest, so one at 1700,200 moves there. For a window larger than the area, the max
        // puts the limit at the area's origin.
        const glm::ivec2 farthest =
            glm::max(area.usableOrigin, area.usableOrigin + area.usableSize - fitted.size);
        const glm::ivec2 moved = glm::clamp(*fitted.position, area.usableOrigin, farthest);
        Log::Info(
            "Window state: a {}x{} window at {},{} is not inside display {}'s usable area "
            "({},{} {}x{}); moving it to {},{}",
            fitted.size.x, fitted.size.y, fitted.position->x, fitted.position->y, fitted.display,
            area.usableOrigin.x, area.usableOrigin.y, area.usableSize.x, area.usableSize.y, moved.x,
            moved.y);
        fitted.position = moved;
    }
    return fitted;
}

}  // namespace sc
