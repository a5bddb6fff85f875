/*
 * Holds the program's single table of layer names, in which an empty string marks an unnamed
 * layer. Lookups scan it, and Define fills one free slot at most once.
 */
#include "engine/physics/layers.h"

#include "engine/core/log.h"

namespace sc {

std::array<std::string, Layers::kCount>& Layers::Names() {
    // Filled on the first call, whichever method makes it.
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n;
        n[kDefault] = "Default";
        n[kTransparentFX] = "TransparentFX";
        n[kIgnoreRaycast] = "IgnoreRaycast";
        n[kWater] = "Water";
        n[kUI] = "UI";
        return n;
    }();
    return names;
}

int Layers::IndexOf(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::NameOf(int index) {
    static const std::string empty;
    if (!IsValid(index)) return empty;
    return Names()[static_cast<std::size_t>(index)];
}

bool Layers::Define(int index, std::string_view name) {
    if (index < kFirstFree || index >= kCount) {
        Log::Error("Layer {} cannot be named '{}': only layers {}-{} are free", index, name,
                   kFirstFree, kCount - 1);
        return false;
    }
    auto& slot = Names()[static_cast<std::size_t>(index)];
    // Must come before the next test, where the layer's own name would count as already in use.
    if (slot == name) return true;
    if (!slot.empty() || name.empty() || IndexOf(name) >= 0) {
        Log::Error("Layer {} cannot be named '{}': the layer or the name is already in use", index,
                   name);
        return false;
    }
    slot = std::string(name);
    return true;
}

}  // namespace sc
