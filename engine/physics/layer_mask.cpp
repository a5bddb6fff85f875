/*
 * Builds layer masks from names by way of the Layers table. An unknown name becomes -1, for which
 * Bit returns 0, so it adds nothing to the mask.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/physics/layers.h"

namespace sc {

int LayerMask::NameToLayer(std::string_view name) {
    const int index = Layers::IndexOf(name);
    if (index < 0) Log::Warn("No physics layer is named '{}'", name);
    return index;
}

std::string LayerMask::LayerToName(int layer) {
    return Layers::NameOf(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // "Default" and "Water" are layers 0 and 4, giving 1 | 16 = 17.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace sc
