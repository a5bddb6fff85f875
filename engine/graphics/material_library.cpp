/*
 * Keeps one process-wide table of materials by name. Set adds or overwrites, Find gives null for
 * an unknown name, and Get always returns something drawable, falling back to a magenta material.
 */
#include "engine/graphics/material_library.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"

namespace sc {

namespace {

struct Library {
    std::unordered_map<std::string, Material> materials{
        {"default", Material{{0.8f, 0.8f, 0.8f}, {0.35f, 0.35f, 0.4f}, {0.0f, 0.0f, 0.0f}, 1.0f}}};
    std::unordered_set<std::string> reportedMissing;
};

// Built on first use, so it is ready even when called while other statics are being initialized.
Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

void MaterialLibrary::Set(const std::string& name, const Material& material) {
    TheLibrary().materials[name] = material;
}

// The pointer stays valid as the map grows, and a later Set of the same name changes the material
// it points to.
const Material* MaterialLibrary::Find(const std::string& name) {
    auto& materials = TheLibrary().materials;
    auto it = materials.find(name);
    return it == materials.end() ? nullptr : &it->second;
}

const Material& MaterialLibrary::Get(const std::string& name) {
    if (const Material* m = Find(name)) return *m;
    // insert reports true only the first time, so a name looked up every frame is logged once.
    if (TheLibrary().reportedMissing.insert(name).second)
        Log::Warn("MaterialLibrary: no material named '{}'; drawn as missing", name);
    return Missing();
}

std::vector<std::string> MaterialLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, m] : TheLibrary().materials) names.push_back(name);
    // The map has no fixed order; sorting gives a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

// Kept outside the table, so Names does not list it and Set cannot replace it.
const Material& MaterialLibrary::Missing() {
    static const Material missing{{1.0f, 0.0f, 1.0f}, {0.6f, 0.0f, 0.6f}, {0.2f, 0.0f, 0.2f}, 1.0f};
    return missing;
}

}  // namespace sc
