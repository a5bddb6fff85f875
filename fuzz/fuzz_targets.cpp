/*
 * Wraps the game's parsers as functions over raw bytes and checks that their results are
 * consistent: a result or an error, a round trip that loses nothing, a size limit. Each target
 * views the input through Bytes, runs its reader and hands its conditions to Require, which ends
 * the process when one fails. FindTarget picks a target by name from the table in AllTargets.
 */
#include "fuzz/fuzz_targets.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/localization.h"
#include "engine/platform/localization_csv.h"
#include "levels/level_file.h"
#include "occupy/occupy_table_reader.h"
#include "services/kit/push_messaging.h"

namespace sc::fuzz {

namespace {

// Copies nothing, so the view lasts only as long as the input. The bytes may hold zeros and need
// no terminator.
std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise is a finding like a crash.
void Require(bool promise) {
    // Unlike assert, this check stays active in builds that define NDEBUG.
    if (!promise) std::abort();
}

// What the editor writes it must read back as the same level.
int LevelDocument(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Bytes(data, size);
    // The result is dropped: under the Playable rules only the reading itself is exercised.
    LevelFile::Read(text, LevelFile::Rules::Playable);
    const LevelFile::ReadResult read = LevelFile::Read(text, LevelFile::Rules::Editor);
    // Exactly one of level and problem must be present; both together or neither makes the two
    // sides equal and fails.
    Require(read.level.has_value() != !read.problem.empty());
    if (read.level) {
        // Uses the same rules as the first read, so a refusal here points at what Write produced.
        const LevelFile::ReadResult again =
            LevelFile::Read(LevelFile::Write(*read.level), LevelFile::Rules::Editor);
        Require(again.level.has_value());
        Require(again.level->m_iTowerHeight == read.level->m_iTowerHeight);
        Require(again.level->m_listCastleCategory == read.level->m_listCastleCategory);
        Require(again.level->m_listLadderCategory == read.level->m_listLadderCategory);
        // Presence is compared first, so the pattern comparison can dereference both sides.
        Require(again.level->m_enemyData.has_value() == read.level->m_enemyData.has_value());
        if (read.level->m_enemyData)
            Require(again.level->m_enemyData->m_listFirePattern ==
                    read.level->m_enemyData->m_listFirePattern);
    }
    return 0;
}

int CsvTable(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Bytes(data, size);
    const LocalizationCsv::Result parsed = LocalizationCsv::Parse(text);
    // A failed parse must name a line, counted from 1.
    Require(parsed.Ok() || parsed.errorLine > 0);
    Localization::LoadFromText(text, "fuzz input");
    Localization::Translate("UIHoldToMove");
    return 0;
}

int OccupyTables(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Bytes(data, size);
    std::vector<std::string> errors;
    const bool occupy = OccupyTableReader::ReadOccupy(text, "fuzz input", errors).has_value();
    // Looser than an exclusive check: a table may come with errors, but a missing table must have
    // at least one.
    Require(occupy || !errors.empty());
    // Without this, messages left by the first reader would hide a silent failure of the second.
    errors.clear();
    const bool castle = OccupyTableReader::ReadCastle(text, "fuzz input", errors).has_value();
    Require(castle || !errors.empty());
    return 0;
}

int PushMessage(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const bool read = PushMessaging::ParseMessage(Bytes(data, size), problem).has_value();
    // Fails when a message comes with a problem, or when neither is given.
    Require(read != !problem.empty());
    return 0;
}

int InputScript(const std::uint8_t* data, std::size_t size) {
    ScriptedInputSource script = ScriptedInputSource::Parse(Bytes(data, size), "fuzz input");
    std::vector<InputEvent> events;
    // One poll at the full duration must deliver the whole script; an event timed beyond it would
    // make the counts differ.
    script.Poll(script.Duration(), events);
    Require(events.size() == script.Events().size());
    return 0;
}

// A date that parses prints back as the same date.
int Date(const std::uint8_t* data, std::size_t size) {
    const std::optional<Clock::TimePoint> parsed = Clock::Parse(std::string(Bytes(data, size)));
    // Compares time points, not text, so an input spelled differently from Format's output still
    // passes. If the second parse fails, its empty optional is unequal too.
    if (parsed) Require(Clock::Parse(Clock::Format(*parsed)) == parsed);
    return 0;
}

int Bundle(const std::uint8_t* data, std::size_t size) {
    AssetBundle bundle = AssetBundle::LoadFromMemory(Bytes(data, size), "fuzz-input.zip");
    for (const std::string& name : bundle.AssetNames()) {
        const std::optional<std::string> text = bundle.LoadText(name);
        // An entry that cannot be loaded is accepted; only text that was returned is held to the
        // limit.
        if (text) Require(text->size() <= AssetBundle::kMaxEntryBytes);
    }
    return 0;
}

}  // namespace

const std::vector<NamedTarget>& AllTargets() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<NamedTarget> targets = {
        {"level_document", LevelDocument},
        {"csv_table", CsvTable},
        {"occupy_tables", OccupyTables},
        {"push_message", PushMessage},
        {"input_script", InputScript},
        {"date", Date},
        {"bundle", Bundle},
    };
    return targets;
}

Target FindTarget(std::string_view name) {
    for (const NamedTarget& target : AllTargets())
        if (name == target.name) return target.run;
    // Callers must test for null before calling the result.
    return nullptr;
}

}  // namespace sc::fuzz
