#pragma once

namespace sc {

// The names of the game's scenes. The scene builders are registered under them
// (scenes/scene_registry.cpp, each scene's `kName`), and the folders below the builders find,
// load and unload the scenes by them.
namespace SceneNames {
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMaster = "Master";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kOccupy = "Occupy";
inline constexpr const char* kMapTool = "MapTool";
}  // namespace SceneNames

}  // namespace sc
