#include "editor/level_verdict_process.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/localization.h"

namespace sc {

namespace {

// Set in the environment of a check this process starts: a check never starts another, even
// when the program it runs is not the game (a test program run in its place, say).
constexpr const char* kInCheck = "SHIELDCLIMB_LEVEL_CHECK";

std::string& ProgramSetting() {
    static std::string program;
    return program;
}

std::string OneDecimal(double value) {
    return fmt::format("{:.1f}", value);
}

std::string TwoDecimals(double value) {
    return fmt::format("{:.2f}", value);
}

std::string OwnExecutable() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

void LevelVerdictProcess::SetProgram(std::string path) {
    ProgramSetting() = std::move(path);
}

std::string LevelVerdictProcess::Program() {
    return ProgramSetting().empty() ? OwnExecutable() : ProgramSetting();
}

std::string LevelVerdictProcess::LocalizedFailure() const {
    const std::string& kind = answer_.failureKind;
    if (kind == "shot" && answer_.shot > 0)
        return Localization::Fill("MapToolFailShot", {std::to_string(answer_.shot)});
    if (kind == "trap" && answer_.floor > 0)
        return Localization::Fill(
            answer_.trap == "ROLLER" ? "MapToolFailRoller" : "MapToolFailSpear",
            {std::to_string(answer_.floor)});
    if (kind == "timeout")
        return Localization::Fill("MapToolFailTimeout", {fmt::format("{}", answer_.seconds)});
    return Localization::Fill("MapToolFailFall", {});
}

// The rule's finding in the current language; a kind of finding this editor does not know
// keeps the check's own English words.
std::string LevelVerdictProcess::LocalizedRule() const {
    const std::string floor = std::to_string(answer_.ruleFloor);
    const std::string shot = std::to_string(answer_.ruleShot);
    const std::string left = TwoDecimals(std::max(answer_.ruleSeconds, 0.0));
    const std::string needed = TwoDecimals(answer_.ruleNeeded);
    const std::string& gap = answer_.ruleGap;
    if (gap == "shot") return Localization::Fill("MapToolRuleShot", {shot, floor, left, needed});
    if (gap == "trap") {
        const std::string trap = Localization::Translate(
            answer_.ruleTrap == "ROLLER" ? "MapToolRollerTrap" : "MapToolSpearTrap");
        if (answer_.ruleShot > 0)
            return Localization::Fill("MapToolRuleTrapBeforeShot",
                                      {trap, floor, left, shot, needed});
        return Localization::Fill("MapToolRuleTrap", {trap, floor, left, needed});
    }
    if (gap == "knock-back")
        return Localization::Fill("MapToolRuleKnockBack", {floor, shot, left, needed});
    if (gap == "exposed")
        return Localization::Fill("MapToolRuleExposed", {floor, left, shot, needed});
    return answer_.ruleReason;
}

std::string LevelVerdictProcess::LocalizedLine() const {
    // A file the game cannot read keeps the reader's own words: they name the field.
    if (state_ != State::Done || !answer_.valid) return line_;
    std::string play;
    if (answer_.wins == 0) {
        play = Localization::Fill("MapToolNotBeaten", {LocalizedFailure()});
    } else {
        play = Localization::Fill("MapToolBeaten",
                                  {std::to_string(answer_.wins), std::to_string(answer_.runs),
                                   OneDecimal(answer_.averageSeconds)});
        if (answer_.wins < answer_.runs)
            play += " " + Localization::Fill("MapToolLostTo", {LocalizedFailure()});
    }
    // The rule's finding names floor, shot and seconds; it leads when there is one.
    if (!answer_.ruleReason.empty())
        return Localization::Fill("MapToolUnfair", {LocalizedRule() + "; " + play});
    return Localization::Fill(beaten_ ? "MapToolFair" : "MapToolUnfair", {play});
}

bool LevelVerdictProcess::Start(const std::filesystem::path& levelFile) {
    answer_ = Answer{};
    line_.clear();
    beaten_ = false;
    file_ = levelFile.string();
    const std::string program = Program();
    const std::vector<std::string> argv = {program, "--log-level", "error", "levels",
                                           "check", "--file",      file_,   "--json"};
    if (program.empty() || std::getenv(kInCheck) ||
        !child_.Start(argv, {std::string(kInCheck) + "=1"})) {
        Log::Error("Can't check level {}: the level check could not be started", file_);
        state_ = State::Failed;
        line_ = "not checked: the level check could not be started";
        return false;
    }
    state_ = State::Running;
    return true;
}

bool LevelVerdictProcess::Poll() {
    if (state_ != State::Running) return false;
    if (child_.Poll()) return false;
    ReadAnswer();
    return true;
}

void LevelVerdictProcess::ReadAnswer() {
    const nlohmann::json answer = nlohmann::json::parse(child_.Output(), nullptr, false);
    const nlohmann::json* file = nullptr;
    if (answer.is_object() && answer.contains("files") && answer["files"].is_array() &&
        !answer["files"].empty() && answer["files"][0].is_object())
        file = &answer["files"][0];
    if (!file || !(*file).contains("verdict") || !(*file)["verdict"].is_string()) {
        Log::Error("Level check of {} gave no verdict (exit code {})", file_, child_.ExitCode());
        state_ = State::Failed;
        line_ = "not checked: the level check gave no answer";
        return;
    }
    line_ = (*file)["verdict"].get<std::string>();
    beaten_ = file->value("beaten", false);
    answer_.valid = file->value("valid", false);
    answer_.runs = file->value("runs", 0);
    answer_.wins = file->value("wins", 0);
    answer_.averageSeconds = file->value("average_seconds", 0.0);
    answer_.failureKind = file->value("failure_kind", std::string());
    answer_.shot = file->value("failure_shot", 0);
    answer_.floor = file->value("failure_floor", 0);
    answer_.trap = file->value("failure_trap", std::string());
    answer_.seconds = file->value("failure_seconds", 0.0);
    if (file->contains("rule") && (*file)["rule"].is_array() && !(*file)["rule"].empty() &&
        (*file)["rule"][0].is_object())
        ReadRule((*file)["rule"][0]);
    state_ = State::Done;
    Log::Info("Level {}: {}", file_, line_);
}

void LevelVerdictProcess::ReadRule(const nlohmann::json& rule) {
    answer_.ruleReason = rule.value("reason", std::string());
    answer_.ruleGap = rule.value("gap", std::string());
    answer_.ruleFloor = rule.value("floor", 0);
    answer_.ruleShot = rule.value("shot", 0);
    answer_.ruleTrap = rule.value("trap", std::string());
    answer_.ruleSeconds = rule.value("seconds", 0.0);
    answer_.ruleNeeded = rule.value("needed", 0.0);
}

}  // namespace sc
