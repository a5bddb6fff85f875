/*
 * Turns a level into its JSON text and back, and judges whether a level can be played. Reading
 * goes key by key through small helpers that throw a Problem at the first fault; Read catches it
 * and returns its text in place of a level. What the helpers check is the form of each value, and
 * the playable rules then add how floors, ladders, height and enemy fit together. Writing checks
 * nothing, so a caller that needs a readable file has to read the result back.
 */
#include "levels/level_file.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"

namespace sc {

namespace {

using Json = nlohmann::json;

// These names are shared by reading, writing and the problem texts. Changing one makes files
// already saved under the old name unreadable or, for the optional pattern, drops its values
// without a problem.
constexpr const char* kHeightKey = "iTowerHeight";
constexpr const char* kEnemyKey = "EnemyData";
constexpr const char* kCategoryMember = "m_category";
constexpr const char* kPatternMember = "m_listFirePattern";
constexpr const char* kFloorsKey = "listCastleCategory";
constexpr const char* kLaddersKey = "listLadderCategory";
// Levels are read from files that may be hostile; a real one is a few hundred bytes, a
// handful of levels deep, and an enemy's wind-up is a few seconds.
constexpr int kMaxDocumentDepth = 8;

// Thrown only inside this file to stop reading at the first problem.
struct Problem {
    std::string text;
};

// The result refers into `object`, which must outlive it. A key whose value is null counts as
// present. `where` follows the key directly in the text, so it starts with its own space or is
// empty.
const Json& Member(const Json& object, const char* key, const char* where) {
    auto it = object.find(key);
    if (it == object.end()) throw Problem{fmt::format("missing key \"{}\"{}", key, where)};
    return *it;
}

int ReadHeight(const Json& document) {
    const Json& value = Member(document, kHeightKey, "");
    if (!value.is_number_integer())
        throw Problem{fmt::format("\"{}\" must be an integer, not {}", kHeightKey, value.dump())};
    // The range is tested in the wide type, before the narrowing: 4294967301 would turn into 5 in
    // a 32-bit int and could pass as a height.
    const auto height = value.get<long long>();
    if (height < LevelFile::kMinTowerHeight || height > LevelFile::kMaxTowerHeight)
        throw Problem{fmt::format("\"{}\" {} is out of range: a tower has {} to {} floors",
                                  kHeightKey, height, LevelFile::kMinTowerHeight,
                                  LevelFile::kMaxTowerHeight)};
    return static_cast<int>(height);
}

// `where` names the value for the problem's text; it is made only when there is a problem.
template <typename Enum, typename Parse, typename Where>
Enum ReadEnum(const Json& value, Parse parse, Where where) {
    if (!value.is_string())
        throw Problem{fmt::format("{} must be a name, not {}", where(), value.dump())};
    const auto parsed = parse(value.get_ref<const std::string&>());
    if (!parsed)
        throw Problem{fmt::format("{} has unknown name \"{}\"", where(),
                                  value.get_ref<const std::string&>())};
    return *parsed;
}

template <typename Enum, typename Parse>
std::vector<Enum> ReadEnumList(const Json& document, const char* key, Parse parse) {
    const Json& value = Member(document, key, "");
    if (!value.is_array())
        throw Problem{fmt::format("\"{}\" must be a list, not {}", key, value.dump())};
    std::vector<Enum> list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        list.push_back(
            ReadEnum<Enum>(value[i], parse, [&] { return fmt::format("\"{}\"[{}]", key, i); }));
    return list;
}

std::vector<float> ReadFirePattern(const Json& enemy) {
    std::vector<float> pattern;
    auto it = enemy.find(kPatternMember);
    // Absent or null means random wind-ups, as an empty list does.
    if (it == enemy.end() || it->is_null()) return pattern;
    if (!it->is_array())
        throw Problem{
            fmt::format("\"{}.{}\" must be a list, not {}", kEnemyKey, kPatternMember, it->dump())};
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        // Checked after the conversion: 1e-50 is a positive double but a zero float.
        const float seconds = v.is_number() ? static_cast<float>(v.get<double>()) : 0.0f;
        // A value that is not a number was given 0 only to avoid a failing conversion; it is
        // refused here by its type, whatever the range says about 0.
        if (!v.is_number() || !LevelFile::IsFirePatternValue(seconds))
            throw Problem{fmt::format(
                "\"{}.{}\"[{}] must be a wind-up of {} to {} seconds or a silence of {} or "
                "more, not {}",
                kEnemyKey, kPatternMember, i, LevelFile::kMinWindUpSeconds,
                LevelFile::kMaxWindUpSeconds, EnemyData::kOutOfAmmo, v.dump())};
        pattern.push_back(seconds);
    }
    return pattern;
}

std::optional<EnemyData> ReadEnemy(const Json& document) {
    const Json& value = Member(document, kEnemyKey, "");
    // A null is the written form of "no enemy", which differs from a missing key: that is a
    // problem already in Member. PlayProblem later refuses a level without an enemy.
    if (value.is_null()) return std::nullopt;
    if (!value.is_object())
        throw Problem{fmt::format("\"{}\" must be a record, not {}", kEnemyKey, value.dump())};
    EnemyData enemy;
    enemy.m_category = ReadEnum<ENEMY_CATEGORY>(
        Member(value, kCategoryMember, " in \"EnemyData\""), EnemyCategoryFromString,
        [] { return fmt::format("\"{}.{}\"", kEnemyKey, kCategoryMember); });
    enemy.m_listFirePattern = ReadFirePattern(value);
    return enemy;
}

// 0.1f is written as 0.1, not as the double nearest the float, so files stay readable.
double ShortestDecimal(float value) {
    // The text has the fewest digits that lead back to the same float. Widening 0.1f directly
    // would put 0.10000000149011612 in the file; this way 0.1 is written, and reading it gives
    // 0.1f again.
    return std::stod(fmt::format("{}", value));
}

LevelData ReadDocument(std::string_view text) {
    if (text.size() > LevelFile::kMaxDocumentBytes)
        throw Problem{fmt::format("the document is {} bytes, more than the {} allowed", text.size(),
                                  LevelFile::kMaxDocumentBytes)};
    // Size and depth are tested on the raw text, so an oversized or deeply nested document is
    // turned away before the parser builds anything from it.
    if (!JsonDepth::WithinLimit(text, kMaxDocumentDepth))
        throw Problem{
            fmt::format("the document is nested more than {} levels deep", kMaxDocumentDepth)};
    // The last argument turns the parser's exceptions off; a syntax error comes back as a
    // discarded value instead.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) throw Problem{"not a JSON document"};
    if (!document.is_object()) throw Problem{"the document is not a keyed record"};
    LevelData level;
    // With several faults, the first in this order is the one reported. Keys that are not asked
    // for are ignored, and the level's name stays empty.
    level.m_iTowerHeight = ReadHeight(document);
    level.m_enemyData = ReadEnemy(document);
    level.m_listCastleCategory =
        ReadEnumList<CASTLE_CATEGORY>(document, kFloorsKey, CastleCategoryFromString);
    level.m_listLadderCategory =
        ReadEnumList<LADDER_CATEGORY>(document, kLaddersKey, LadderCategoryFromString);
    return level;
}

}  // namespace

// Accepts two separate ranges, ends included: a wind-up, or a silence from kOutOfAmmo to
// kMaxSilenceSeconds. A value in neither, an infinity or a NaN is refused.
bool LevelFile::IsFirePatternValue(float seconds) {
    if (!std::isfinite(seconds)) return false;
    return (seconds >= kMinWindUpSeconds && seconds <= kMaxWindUpSeconds) ||
           (seconds >= EnemyData::kOutOfAmmo && seconds <= kMaxSilenceSeconds);
}

// Fills either the level or the problem, never both. Playable rules run PlayProblem on top of the
// form checks, while Editor rules skip it so that unfinished work can be loaded.
LevelFile::ReadResult LevelFile::Read(std::string_view document, Rules rules) {
    ReadResult result;
    try {
        LevelData level = ReadDocument(document);
        if (rules == Rules::Playable) {
            if (auto problem = PlayProblem(level)) {
                result.problem = *problem;
                return result;
            }
        }
        result.level = std::move(level);
    } catch (const Problem& problem) {
        result.problem = problem.text;
    } catch (const Json::exception& error) {
        result.problem = fmt::format("unreadable document ({})", error.what());
    }
    return result;
}

std::optional<std::string> LevelFile::PlayProblem(const LevelData& level) {
    const auto& floors = level.m_listCastleCategory;
    // Must stay the first test, because floors.back() below needs at least one floor.
    if (floors.empty()) return "the level has no floors";
    if (level.m_iTowerHeight != static_cast<int>(floors.size()))
        return fmt::format("\"{}\" is {} but \"{}\" has {} floors", kHeightKey,
                           level.m_iTowerHeight, kFloorsKey, floors.size());
    if (level.m_listLadderCategory.size() != floors.size())
        return fmt::format("\"{}\" has {} entries for {} floors", kLaddersKey,
                           level.m_listLadderCategory.size(), floors.size());
    if (floors.back() != CASTLE_CATEGORY::FOOTHOLD)
        return fmt::format("the last floor is {}, not FOOTHOLD", ToString(floors.back()));
    // A level is one section with one enemy; a FOOTHOLD below the top would split it and put
    // a copy of that enemy on a floor the level does not mean to end.
    for (std::size_t i = 0; i + 1 < floors.size(); ++i)
        if (floors[i] == CASTLE_CATEGORY::FOOTHOLD)
            return fmt::format("floor {} is a FOOTHOLD below the last floor", i);
    if (!level.m_enemyData)
        return fmt::format("\"{}\" is empty: the level has no enemy", kEnemyKey);
    return std::nullopt;
}

std::string LevelFile::Write(const LevelData& level) {
    // ordered_json keeps the keys, and the enemy's members, in the order the format gives.
    nlohmann::ordered_json document;
    document[kHeightKey] = level.m_iTowerHeight;
    if (level.m_enemyData) {
        nlohmann::ordered_json enemy;
        enemy[kCategoryMember] = ToString(level.m_enemyData->m_category);
        // `pattern` refers into `enemy`, so it has to be filled before `enemy` is moved into the
        // document.
        auto& pattern = enemy[kPatternMember] = nlohmann::ordered_json::array();
        for (float seconds : level.m_enemyData->m_listFirePattern)
            pattern.push_back(ShortestDecimal(seconds));
        document[kEnemyKey] = std::move(enemy);
    } else {
        // Written out rather than omitted, because ReadEnemy requires the key.
        document[kEnemyKey] = nullptr;
    }
    // Fill the floors before adding the next key: ordered_json keeps its members in a vector, so a
    // new key can move them and leave `floors` dangling.
    auto& floors = document[kFloorsKey] = nlohmann::ordered_json::array();
    for (CASTLE_CATEGORY floor : level.m_listCastleCategory) floors.push_back(ToString(floor));
    auto& ladders = document[kLaddersKey] = nlohmann::ordered_json::array();
    for (LADDER_CATEGORY ladder : level.m_listLadderCategory) ladders.push_back(ToString(ladder));
    return document.dump(2) + "\n";
}

}  // namespace sc
