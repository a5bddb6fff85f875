#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sc {

// The physics layers by index. The first eight follow the usual built-in set; the game's own
// layers have fixed indices so that masks written in code and in templates always agree.
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kPlayer = 8;
    static constexpr int kTerrain = 9;
    static constexpr int kMovingLadder = 10;
    static constexpr int kCastle = 11;

    // Index of a layer name, or -1 when no layer has that name.
    static int IndexOf(std::string_view name);
    // Name of a layer, or an empty string for an unnamed or out-of-range index.
    static const std::string& NameOf(int index);
    // Names a free layer (12 and up). Returns false, with a log line, when the index is out of
    // range, already named, or the name is taken.
    static bool Define(int index, std::string_view name);
    static bool IsValid(int index) { return index >= 0 && index < kCount; }

  private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace sc
