#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sc {

// The physics layers by index. The first eight are the built-in set, of which these five are
// named; a game names its own layers from 8 up with `Define`, at fixed indices, so that masks
// written in code and in templates always agree.
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    // The first layer a game may name.
    static constexpr int kFirstFree = 8;

    // Index of a layer name, or -1 when no layer has that name.
    static int IndexOf(std::string_view name);
    // Name of a layer, or an empty string for an unnamed or out-of-range index.
    static const std::string& NameOf(int index);
    // Names a free layer (8 and up). Naming a layer again with its own name does nothing and
    // succeeds. Returns false, with a log line, when the index is out of range, already named
    // otherwise, or the name is taken.
    static bool Define(int index, std::string_view name);
    static bool IsValid(int index) { return index >= 0 && index < kCount; }

  private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace sc
