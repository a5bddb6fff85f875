#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "common/game_types.h"

namespace sc::PanelNames {

// Whether two names are the same but for the letters' case.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The panel of the set `Panel` (ending in END) named `name` in any case.
template <typename Panel>
std::optional<Panel> Named(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Panel::END); ++i) {
        const auto panel = static_cast<Panel>(i);
        if (SameName(name, ToString(panel))) return panel;
    }
    return std::nullopt;
}

// The set's panel names, comma-separated, for a message about an unknown one.
template <typename Panel>
std::string Known() {
    std::string names;
    for (int i = 0; i < static_cast<int>(Panel::END); ++i)
        names += (names.empty() ? "" : ", ") + std::string(ToString(static_cast<Panel>(i)));
    return names;
}

}  // namespace sc::PanelNames
