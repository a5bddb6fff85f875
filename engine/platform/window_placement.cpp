#include "engine/platform/window_placement.h"

#include <algorithm>

#include <glm/common.hpp>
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
    const auto value = it->get<long long>();
    if (value < -1'000'000 || value > 1'000'000) {
        Log::Warn("Window state: \"{}\" = {} is out of range; ignoring it", name, value);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

bool Overlaps(glm::ivec2 position, glm::ivec2 size, const DisplayArea& area, int margin) {
    const glm::ivec2 end = area.origin + area.size;
    // The top edge (where the title bar is) must be on the display, and enough of the
    // window's width to take hold of it.
    return position.y >= area.origin.y && position.y <= end.y - margin &&
           position.x + size.x >= area.origin.x + margin && position.x <= end.x - margin;
}

}  // namespace

WindowPlacement WindowPlacement::Load(Prefs& prefs, const WindowPlacement& defaults) {
    if (!prefs.HasKey(kPrefKey)) return defaults;
    const std::string text = prefs.GetString(kPrefKey);
    const Json state = Json::parse(text, nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        Log::Warn("Window state: \"{}\" is not a JSON object; the window opens as new", kPrefKey);
        return defaults;
    }
    WindowPlacement placement = defaults;
    if (auto display = IntMember(state, "display")) placement.display = *display;
    const auto x = IntMember(state, "x");
    const auto y = IntMember(state, "y");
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
    if (position) {
        state["x"] = position->x;
        state["y"] = position->y;
    }
    return state.dump();
}

void WindowPlacement::Save(Prefs& prefs) const {
    prefs.SetString(kPrefKey, ToJson());
}

WindowPlacement WindowPlacement::FitTo(const std::vector<DisplayArea>& displays,
                                       glm::ivec2 minSize) const {
    WindowPlacement fitted = *this;
    if (displays.empty()) return fitted;
    if (display < 0 || display >= static_cast<int>(displays.size())) {
        Log::Info("Window state: display {} is not connected; opening on display 0", display);
        fitted.display = 0;
        fitted.position.reset();
    }
    const DisplayArea& area = displays[static_cast<std::size_t>(fitted.display)];
    const glm::ivec2 maxSize = glm::max(area.size, minSize);
    const glm::ivec2 clamped = glm::clamp(fitted.size, minSize, maxSize);
    if (clamped != fitted.size) {
        Log::Info("Window state: size {}x{} does not fit display {} ({}x{}); using {}x{}",
                  fitted.size.x, fitted.size.y, fitted.display, area.size.x, area.size.y, clamped.x,
                  clamped.y);
        fitted.size = clamped;
    }
    if (fitted.position && !Overlaps(*fitted.position, fitted.size, area, kGripMargin)) {
        Log::Info("Window state: place {},{} is off display {}; centring the window there",
                  fitted.position->x, fitted.position->y, fitted.display);
        fitted.position.reset();
    }
    return fitted;
}

}  // namespace sc
