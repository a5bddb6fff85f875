#pragma once

#include "common/scene_names.h"

namespace sc {

class Scene;
class Transform;

// The "Splash" scene, first in the build: a full-screen canvas with the black cover and the
// logo, and the SplashScene that leads on to the master scene.
namespace SplashSceneBuilder {
inline constexpr const char* kName = SceneNames::kSplash;
inline constexpr int kBuildIndex = 0;
inline constexpr const char* kLogoSprite = "splash_logo";

void Build(Scene& scene);
}  // namespace SplashSceneBuilder

// Builds the splash objects into the scene being built (or the active scene) and returns the
// splash object. Opens its own build scope, so a test may call it.
Transform* BuildSplashScene();

}  // namespace sc
