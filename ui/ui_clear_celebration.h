#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;

// The cheer over a cleared stage's reward: bursts of confetti and coins thrown up from the
// reward and falling away, each with a firework's bang. A day stage gets one burst, a sunset
// stage two, a night stage three, each larger. Runs each time its panel becomes active, on
// real time (the last kill's slow motion may still run), and draws no random number the game
// uses, so runs replay the same with or without it.
class UIClearCelebration : public Component {
  public:
    // Editor-set: the pieces (built hidden, the colours and shapes set), where the bursts
    // start (in this object's space), and the sounds.
    std::vector<Handle<Image>> m_pieces;
    std::vector<glm::vec2> m_burstOrigins{{0.0f, 0.0f}};
    std::string m_strBurstSound = "firework";
    int m_iBurstSoundVariants = 3;
    float m_fBurstVolume = 0.8f;
    float m_fBurstInterval = 0.4f;
    float m_fPieceSeconds = 1.5f;
    float m_fGravity = 2200.0f;
    float m_fMinSpeed = 900.0f;
    float m_fMaxSpeed = 2100.0f;

    static int BurstCount(STAGE_CATEGORY stage);
    static int PiecesPerBurst(STAGE_CATEGORY stage);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int BurstsPlayed() const { return m_iBurstsPlayed; }
    int PiecesFlying() const;

  private:
    struct Flight {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float spin = 0.0f;
        float angle = 0.0f;
        float age = 0.0f;
        bool flying = false;
    };

    Routine Celebrate(STAGE_CATEGORY stage);
    void Burst(int iBurst, int iPieces);
    void Land(std::size_t i);

    std::vector<Flight> m_flights;
    std::size_t m_iNextPiece = 0;
    int m_iBurstsPlayed = 0;
    std::minstd_rand m_random;
};

}  // namespace sc
