/*
 * Turns the game's enums into names and some of them back, using an enumerator's numeric value as
 * the index into a name table. Each table must therefore keep the order of its enum, or both
 * directions go wrong without an error.
 */
#include "common/game_types.h"

#include <array>

namespace sc {

namespace {
template <typename E, std::size_t N>
std::string_view NameOf(E value, const std::array<std::string_view, N>& names) {
    // A negative value becomes a huge index here, so the one bound check below covers both ends
    // and yields "?".
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view("?");
}

// Exact, case-sensitive search of the first `count` names; the index found becomes the value, so
// "BULKY" in kEnemies gives 1. Unknown names give nullopt.
template <typename E, std::size_t N>
std::optional<E> ValueOf(std::string_view name, const std::array<std::string_view, N>& names,
                         std::size_t count) {
    for (std::size_t i = 0; i < count && i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// Too few names for the stated size still compile and leave empty entries at the end.
constexpr std::array<std::string_view, 12> kPanels{
    "MAIN_LOBBY", "IN_GAME",  "REVIVE", "CLEAR",  "GAMEOVER",     "OPTION",
    "SKIN",       "ROULETTE", "LOCAL",  "CREDIT", "REVIVE_AWAIT", "END"};
constexpr std::array<std::string_view, 4> kOccupyPanels{"MAIN", "UPGRADE", "REACH_LEVEL", "END"};
constexpr std::array<std::string_view, 4> kEnemies{"ARCHER", "BULKY", "CANNON", "END"};
constexpr std::array<std::string_view, 4> kFloors{"CASTLE", "SPEAR", "ROLLER", "FOOTHOLD"};
constexpr std::array<std::string_view, 3> kLadders{"NORMAL", "MOVE", "END"};
constexpr std::array<std::string_view, 3> kStages{"NORMAL", "RARE", "EPIC"};
constexpr std::array<std::string_view, 3> kAdResults{"Cancel", "Skip", "Complete"};
}  // namespace

std::string_view ToString(MASTER_UI_PANEL v) {
    return NameOf(v, kPanels);
}
std::string_view ToString(OCCUPY_UI_PANEL v) {
    return NameOf(v, kOccupyPanels);
}
std::string_view ToString(ENEMY_CATEGORY v) {
    return NameOf(v, kEnemies);
}
std::string_view ToString(CASTLE_CATEGORY v) {
    return NameOf(v, kFloors);
}
std::string_view ToString(LADDER_CATEGORY v) {
    return NameOf(v, kLadders);
}
std::string_view ToString(STAGE_CATEGORY v) {
    return NameOf(v, kStages);
}
std::string_view ToString(RewardAdResult v) {
    return NameOf(v, kAdResults);
}

// END is a count, never a value a level may hold.
std::optional<ENEMY_CATEGORY> EnemyCategoryFromString(std::string_view name) {
    return ValueOf<ENEMY_CATEGORY>(name, kEnemies, static_cast<std::size_t>(ENEMY_CATEGORY::END));
}
std::optional<CASTLE_CATEGORY> CastleCategoryFromString(std::string_view name) {
    // This table has no END entry, so all of it is searched.
    return ValueOf<CASTLE_CATEGORY>(name, kFloors, kFloors.size());
}
std::optional<LADDER_CATEGORY> LadderCategoryFromString(std::string_view name) {
    return ValueOf<LADDER_CATEGORY>(name, kLadders, static_cast<std::size_t>(LADDER_CATEGORY::END));
}

}  // namespace sc
