#pragma once

#include <string>
#include <vector>

namespace sc {

// The master scene's own art: the knight's outfit and shield models and materials by skin
// index. Outfit n is a body and a helmet of its own build in the colour of its picture on the
// skin panel; shield n is a shape and size of its own in its picture's colour.
namespace MasterSceneArt {
inline constexpr int kOutfitCount = 10;
inline constexpr int kShieldCount = 10;

// Pictures of play: the wind-up alert on the screen edge, the coin and the population token.
inline constexpr const char* kAlertSprite = "alert_marker";
inline constexpr const char* kCoinSprite = "coin";
inline constexpr const char* kPopulationSprite = "population";
inline constexpr const char* kSunsetBadgeSprite = "badge_sunset";
inline constexpr const char* kNightBadgeSprite = "badge_night";
inline constexpr const char* kFlameSprite = "fever_flame";
// Registers those pictures; safe to call again.
void RegisterPlayArt();

// Registers the skin meshes and materials; safe to call again.
void RegisterSkinArt();
std::vector<std::string> BodyMeshes();
std::vector<std::string> HeadMeshes();
std::vector<std::string> ShieldMeshes();
std::vector<std::string> OutfitMaterials();
std::vector<std::string> ShieldMaterials();
}  // namespace MasterSceneArt

}  // namespace sc
