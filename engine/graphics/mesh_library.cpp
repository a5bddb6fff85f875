/*
 * Keeps named mesh recipes and builds each mesh at its first request. All calls share one Library,
 * created with the basic shapes at the first call. Register stores a builder and drops any built
 * mesh; Get runs the builder once and then hands out the same pointer until the name is registered
 * again. The generation number tells holders of such pointers that one of them may have been
 * destroyed.
 */
#include "engine/graphics/mesh_library.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/graphics/mesh_primitives.h"

namespace sc {

namespace {

struct Entry {
    MeshLibrary::Builder builder;
    std::unique_ptr<Mesh> mesh;  // built on first use
};

struct Library {
    std::unordered_map<std::string, Entry> entries;
    std::unordered_set<std::string> reportedMissing;
    std::uint64_t generation = 1;

    Library() {
        auto add = [this](const char* name, MeshLibrary::Builder b) {
            entries[name] = Entry{std::move(b), nullptr};
        };
        add("box", [] { return MeshPrimitives::Box(); });
        add("bevelled_box", [] { return MeshPrimitives::BevelledBox(); });
        add("cylinder", [] { return MeshPrimitives::Cylinder(); });
        add("cone", [] { return MeshPrimitives::Cone(); });
        add("sphere", [] { return MeshPrimitives::Sphere(); });
        add("wedge", [] { return MeshPrimitives::Wedge(); });
        add("ladder", [] { return MeshPrimitives::Ladder(); });
        add("crenellated_top", [] { return MeshPrimitives::CrenellatedTop(); });
        add("flag", [] { return MeshPrimitives::Flag(); });
        add("quad", [] { return MeshPrimitives::Quad(); });
        add("capsule", [] { return MeshPrimitives::Capsule(); });
        add("torus", [] { return MeshPrimitives::Torus(); });
    }
};

Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

void MeshLibrary::Register(const std::string& name, Builder builder) {
    Library& lib = TheLibrary();
    Entry& entry = lib.entries[name];
    // Only a built mesh can have been handed out, so replacing one that was never asked for leaves
    // the generation alone.
    if (entry.mesh) ++lib.generation;
    entry.builder = std::move(builder);
    entry.mesh.reset();
    lib.reportedMissing.erase(name);
}

const Mesh* MeshLibrary::Get(const std::string& name) {
    Library& lib = TheLibrary();
    auto it = lib.entries.find(name);
    // A name registered with an empty builder counts as missing, since calling it would throw.
    if (it == lib.entries.end() || !it->second.builder) {
        if (lib.reportedMissing.insert(name).second)
            Log::Warn("MeshLibrary: no mesh named '{}'; it is not drawn", name);
        return nullptr;
    }
    Entry& entry = it->second;
    // The map keeps its entries in place as it grows, so a builder may itself fetch or register
    // other names while this reference is held.
    if (!entry.mesh) entry.mesh = std::make_unique<Mesh>(entry.builder());
    return entry.mesh.get();
}

bool MeshLibrary::Has(const std::string& name) {
    return TheLibrary().entries.contains(name);
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : TheLibrary().entries) names.push_back(name);
    // The map's order is unspecified; sorting makes the list predictable.
    std::sort(names.begin(), names.end());
    return names;
}

std::uint64_t MeshLibrary::Generation() {
    return TheLibrary().generation;
}

}  // namespace sc
