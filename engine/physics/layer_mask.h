#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// Conversions between layer names, layer indices and layer bit masks.
class LayerMask {
  public:
    static constexpr int kEverything = ~0;
    static constexpr int kNothing = 0;

    // -1 (and a log line) for a name no layer carries.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Unknown names are left out of the mask and logged.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace sc
