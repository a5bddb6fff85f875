#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "levels/level_data.h"

namespace sc {

// The level document: JSON with "iTowerHeight", "EnemyData" ({"m_category",
// "m_listFirePattern"}), "listCastleCategory" and "listLadderCategory", enums by name.
class LevelFile {
  public:
    enum class Rules {
        // Shipped levels: the document must also describe a level the castle can be built
        // from (matching lengths, one enemy on a FOOTHOLD last floor).
        Playable,
        // Editor files: an unfinished level (no enemy, floors still being laid) reads back.
        Editor
    };

    struct ReadResult {
        std::optional<LevelData> level;
        // Empty when `level` is set; otherwise the one problem, for the log.
        std::string problem;
    };

    static ReadResult Read(std::string_view document, Rules rules);
    static std::string Write(const LevelData& level);
    // Why a parsed level cannot be built and played; none when it can.
    static std::optional<std::string> PlayProblem(const LevelData& level);
    // A wind-up the enemy can play, or a silence (a value of EnemyData::kOutOfAmmo or more ends
    // its firing); both as the float the game keeps.
    static bool IsFirePatternValue(float seconds);

    // The floors a level may have, in the editor, its files and the shipped levels alike
    // (these have up to 12): taller towers are not played at frame rate.
    static constexpr int kMinTowerHeight = 1;
    static constexpr int kMaxTowerHeight = 40;
    // A level file larger than this is refused before it is read.
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr float kMinWindUpSeconds = 0.01f;
    static constexpr float kMaxWindUpSeconds = 30.0f;
    static constexpr float kMaxSilenceSeconds = 1.0e6f;
};

}  // namespace sc
