#pragma once

#include <glm/vec3.hpp>

namespace sc {

class SceneManager;

// "RenderTest": a camera over three coloured boxes, a ladder and a sprite, an inset camera
// with its frame, a sky, and a UI panel with text. Its colours are flat (base = shade) so that
// a picture of it can be checked pixel by pixel.
class RenderTestScene {
  public:
    static constexpr const char* kName = "RenderTest";
    static constexpr int kBuildIndex = 900;
    static constexpr float kOrthographicSize = 5.0f;
    static constexpr glm::vec3 kCameraPosition{0.0f, 0.0f, -10.0f};
    // Box centres and the colours they are drawn in.
    static constexpr glm::vec3 kRedBox{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kGreenBox{-2.0f, 3.0f, 0.0f};
    static constexpr glm::vec3 kBlueBox{2.0f, -2.0f, 0.0f};
    static constexpr float kBoxSize = 1.5f;
    static constexpr glm::vec3 kRed{0.9f, 0.1f, 0.1f};
    static constexpr glm::vec3 kGreen{0.1f, 0.8f, 0.2f};
    static constexpr glm::vec3 kBlue{0.1f, 0.2f, 0.9f};

    static void Register(SceneManager& scenes);
    static void Build();
};

}  // namespace sc
