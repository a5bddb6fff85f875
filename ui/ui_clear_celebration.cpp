/*
 * Throws bursts of confetti pieces with a sound when the object is enabled, more of them for rarer
 * stages. OnEnable resets the pool and starts Celebrate, which spaces the bursts in time; Burst
 * launches pieces from the pool, and Update moves, turns and fades them until Land hides them. A
 * piece and its flight share one index in m_pieces and m_flights, so the two lists must keep the
 * same length while flights run. Waits and motion use real time, so they go on while the game's
 * time scale is 0.
 */
#include "ui/ui_clear_celebration.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/sound_manager.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

// Pieces are thrown upwards and out, never straight down into the buttons.
constexpr float kSpreadDegrees = 75.0f;
constexpr float kMaxSpinDegrees = 720.0f;
// With a fixed seed, set again at each OnEnable, the random draws follow the same sequence every
// time the celebration plays.
constexpr std::uint32_t kSeed = 0x5eed;

}  // namespace

namespace {

struct Cheer {
    int bursts;
    int piecesPerBurst;
};

// EPIC asks for 72 pieces in all, RARE for 40 and any other category for 16.
Cheer CheerFor(STAGE_CATEGORY stage) {
    switch (stage) {
        case STAGE_CATEGORY::EPIC:
            return {3, 24};
        case STAGE_CATEGORY::RARE:
            return {2, 20};
        default:
            return {1, 16};
    }
}

}  // namespace

int UIClearCelebration::BurstCount(STAGE_CATEGORY stage) {
    return CheerFor(stage).bursts;
}

int UIClearCelebration::PiecesPerBurst(STAGE_CATEGORY stage) {
    return CheerFor(stage).piecesPerBurst;
}

void UIClearCelebration::OnEnable() {
    // Sizes the flights to the pool before anything indexes them; the fresh entries are meant to
    // be at rest, matching the pieces hidden below.
    m_flights.assign(m_pieces.size(), Flight{});
    for (const Handle<Image>& piece : m_pieces)
        if (Image* p = piece.Get()) p->GetGameObject().SetActive(false);
    m_iNextPiece = 0;
    m_iBurstsPlayed = 0;
    m_random.seed(kSeed);
    const LevelMgr* level = LevelMgr::InLevelScene();
    // Outside a level scene the smallest celebration plays.
    StartRoutine("Celebrate", Celebrate(level ? level->StageCategory() : STAGE_CATEGORY::NORMAL));
}

void UIClearCelebration::OnDisable() {
    // Hides the pieces still in the air, so none is left hanging when the object is enabled again.
    for (std::size_t i = 0; i < m_flights.size(); ++i) Land(i);
}

Routine UIClearCelebration::Celebrate(STAGE_CATEGORY stage) {
    const int bursts = BurstCount(stage);
    for (int b = 0; b < bursts; ++b) {
        Burst(b, PiecesPerBurst(stage));
        // The wait falls only between bursts: three bursts take two waits, and the routine ends
        // right after the last.
        if (b + 1 < bursts) co_await WaitForSecondsRealtime(m_fBurstInterval);
    }
}

void UIClearCelebration::Burst(int iBurst, int iPieces) {
    // The burst is counted and its sound played before the check for pieces, so both happen even
    // with an empty pool.
    ++m_iBurstsPlayed;
    if (SoundManager* sound = SoundManager::getInstance()) {
        // Burst numbers wrap around the variants: with 2 variants, bursts 0, 1 and 2 play _00, _01
        // and _00. The test for zero avoids a division by zero.
        const int variant = m_iBurstSoundVariants > 0 ? iBurst % m_iBurstSoundVariants : 0;
        sound->PlaySound(fmt::format("{}_{:02}", m_strBurstSound, variant), m_fBurstVolume);
    }
    if (m_pieces.empty() || m_burstOrigins.empty()) return;
    const glm::vec2 origin =
        m_burstOrigins[static_cast<std::size_t>(iBurst) % m_burstOrigins.size()];
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int n = 0; n < iPieces; ++n) {
        const std::size_t i = m_iNextPiece;
        // The pool is used as a ring. When a celebration needs more pieces than it holds, those
        // launched first are taken back, even in mid-flight, and thrown again.
        m_iNextPiece = (m_iNextPiece + 1) % m_pieces.size();
        Image* piece = m_pieces[i].Get();
        if (!piece) continue;
        Flight& f = m_flights[i];
        // The draw of 0..1 becomes -1..1 around straight up: 0 gives 15 degrees, 0.5 gives 90 and
        // 1 gives 165.
        const float angle = glm::radians(90.0f + kSpreadDegrees * (2.0f * unit(m_random) - 1.0f));
        const float speed = m_fMinSpeed + (m_fMaxSpeed - m_fMinSpeed) * unit(m_random);
        f = Flight{origin,
                   {std::cos(angle) * speed, std::sin(angle) * speed},
                   kMaxSpinDegrees * (2.0f * unit(m_random) - 1.0f),
                   360.0f * unit(m_random),
                   0.0f,
                   true};
        // An earlier flight may have faded this piece out, so its alpha must be restored before it
        // is shown.
        piece->color.w = 1.0f;
        piece->GetGameObject().SetActive(true);
    }
}

void UIClearCelebration::Land(std::size_t i) {
    m_flights[i].flying = false;
    if (Image* piece = m_pieces[i].Get()) piece->GetGameObject().SetActive(false);
}

void UIClearCelebration::Update() {
    const float dt = Time::UnscaledDelta();
    for (std::size_t i = 0; i < m_flights.size(); ++i) {
        Flight& f = m_flights[i];
        if (!f.flying) continue;
        Image* piece = m_pieces[i].Get();
        if (!piece) continue;
        f.age += dt;
        // Landing is decided before the move, so the fade below is computed only with time left.
        if (f.age >= m_fPieceSeconds) {
            Land(i);
            continue;
        }
        f.velocity.y -= m_fGravity * dt;
        // Raising to dt makes the drag independent of the frame rate: one second keeps 45% of the
        // speed, and two half-second steps keep about 67% each, which comes to the same.
        f.velocity *= std::pow(0.45f, dt);  // air drag: they float as they fall
        f.position += f.velocity * dt;
        f.angle += f.spin * dt;
        RectTransform::Of(piece->GetGameObject()).SetAnchoredPosition(f.position);
        piece->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, f.angle});
        // Fade over the last third of the flight.
        const float left = (m_fPieceSeconds - f.age) / (m_fPieceSeconds / 3.0f);
        // With a flight of 3 seconds, left is 1.5 at age 1.5 and is clamped to full alpha; at age
        // 2.5 it is 0.5, half transparent.
        piece->color.w = std::clamp(left, 0.0f, 1.0f);
    }
}

int UIClearCelebration::PiecesFlying() const {
    return static_cast<int>(std::count_if(m_flights.begin(), m_flights.end(),
                                          [](const Flight& f) { return f.flying; }));
}

}  // namespace sc
