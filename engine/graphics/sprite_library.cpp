/*
 * Keeps one program-wide table of shape pictures by name; setting a name again replaces its
 * picture.
 */
#include "engine/graphics/sprite_library.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"

namespace sc {

namespace {

struct Library {
    std::unordered_map<std::string, SpriteDef> sprites;
    std::unordered_set<std::string> reportedMissing;
};

Library& TheLibrary() {
    // Built on first use, so other files' static initialisers may already register sprites.
    static Library library;
    return library;
}

}  // namespace

void SpriteLibrary::Set(const std::string& name, SpriteDef sprite) {
    TheLibrary().sprites[name] = std::move(sprite);
    TheLibrary().reportedMissing.erase(name);
}

const SpriteDef* SpriteLibrary::Get(const std::string& name) {
    Library& lib = TheLibrary();
    auto it = lib.sprites.find(name);
    // Map nodes don't move on rehash, so this pointer outlives later additions; setting the same
    // name changes what it points to.
    if (it != lib.sprites.end()) return &it->second;
    if (lib.reportedMissing.insert(name).second)
        Log::Warn("SpriteLibrary: no sprite named '{}'; its plain shape is drawn", name);
    return nullptr;
}

bool SpriteLibrary::Has(const std::string& name) {
    return TheLibrary().sprites.contains(name);
}

}  // namespace sc
