#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sc {

// The master scene's own art: the knight's outfit and shield models by skin index, and the
// synthesized effect clips and music the sound manager plays.
namespace MasterSceneArt {
inline constexpr int kOutfitCount = 10;
inline constexpr int kShieldCount = 10;

// Registers the skin meshes; safe to call again.
void RegisterSkinMeshes();
std::vector<std::string> BodyMeshes();
std::vector<std::string> HeadMeshes();
std::vector<std::string> ShieldMeshes();

// Every effect clip the game plays by name.
std::vector<AudioClipPtr> EffectClips();
AudioClipPtr LobbyMusic();
}  // namespace MasterSceneArt

}  // namespace sc
