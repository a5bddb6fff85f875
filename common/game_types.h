#pragma once

#include <optional>
#include <string_view>

namespace sc {

// The panels of the master scene, in the order of the panel objects.
enum class MASTER_UI_PANEL {
    MAIN_LOBBY = 0,
    IN_GAME = 1,
    REVIVE = 2,
    CLEAR = 3,
    GAMEOVER = 4,
    OPTION = 5,
    SKIN = 6,
    ROULETTE = 7,
    LOCAL = 8,
    CREDIT = 9,
    REVIVE_AWAIT = 10,
    END = 11
};

enum class OCCUPY_UI_PANEL { MAIN = 0, UPGRADE = 1, REACH_LEVEL = 2, END = 3 };

// Enemy kind; also indexes the enemy templates and the knight's block effects.
enum class ENEMY_CATEGORY { ARCHER = 0, BULKY = 1, CANNON = 2, END = 3 };

// Kind of one floor of a level.
enum class CASTLE_CATEGORY { CASTLE = 0, SPEAR = 1, ROLLER = 2, FOOTHOLD = 3 };

enum class LADDER_CATEGORY { NORMAL = 0, MOVE = 1, END = 2 };

// Stage kind, shown as day, sunset and night.
enum class STAGE_CATEGORY { NORMAL = 0, RARE = 1, EPIC = 2 };

enum class COLLECT_CATEGORY { COIN = 0, POPULATION = 1 };

// The answer of a rewarded video; callers act on Complete only.
enum class RewardAdResult { Cancel = 0, Skip = 1, Complete = 2 };

// Names as level files and tools write them ("ARCHER", "CASTLE", "MOVE", "EPIC").
std::string_view ToString(MASTER_UI_PANEL v);
std::string_view ToString(OCCUPY_UI_PANEL v);
std::string_view ToString(ENEMY_CATEGORY v);
std::string_view ToString(CASTLE_CATEGORY v);
std::string_view ToString(LADDER_CATEGORY v);
std::string_view ToString(STAGE_CATEGORY v);
std::string_view ToString(RewardAdResult v);
std::optional<ENEMY_CATEGORY> EnemyCategoryFromString(std::string_view name);
std::optional<CASTLE_CATEGORY> CastleCategoryFromString(std::string_view name);
std::optional<LADDER_CATEGORY> LadderCategoryFromString(std::string_view name);

}  // namespace sc
