#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/game_types.h"
#include "levels/enemy_data.h"

namespace sc {

// One level: one section of a stage tower, its floors bottom to top, each floor's ladder,
// and the one enemy standing on the last floor (a FOOTHOLD).
struct LevelData {
    // How tall one floor of the tower stands, in world units.
    static constexpr float kFloorHeight = 2.5f;

    // "Stage_normal_0007" for a shipped level; empty for one made or loaded in the editor.
    std::string m_strName;
    // Number of floors; equals the length of m_listCastleCategory in a playable level.
    int m_iTowerHeight = 0;
    std::optional<EnemyData> m_enemyData;
    std::vector<CASTLE_CATEGORY> m_listCastleCategory;
    // Same order and length as the floors; ignored on FOOTHOLD floors.
    std::vector<LADDER_CATEGORY> m_listLadderCategory;

    bool operator==(const LevelData&) const = default;
};

// The catalogue and the current stage share the level records: a stage's sections are the
// catalogue's own levels, not copies.
using LevelDataList = std::vector<std::shared_ptr<LevelData>>;

}  // namespace sc
