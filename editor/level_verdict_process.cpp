/*
 * Checks a level file by running the `levels check` command in a child process and turns its JSON
 * answer into a line to show. Start launches the child, and the caller then calls Poll repeatedly;
 * the call that finds the child finished reads the answer and returns true, once per check. The
 * state goes from Running to Done or Failed, and LocalizedLine builds its text from the stored
 * answer, so it can follow a change of language without a new check.
 */
#include "editor/level_verdict_process.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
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
    // With the error code overload a failed read gives an empty path instead of throwing, and
    // Start treats that as no program to run.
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

// A shot or trap is worded only with a positive number to name. Any other kind, and a shot or trap
// numbered 0, takes the last wording.
std::string LevelVerdictProcess::LocalizedFailure() const {
    const std::string& kind = m_answer.failureKind;
    if (kind == "shot" && m_answer.shot > 0)
        return Localization::Fill("MapToolFailShot", {std::to_string(m_answer.shot)});
    if (kind == "trap" && m_answer.floor > 0)
        return Localization::Fill(
            m_answer.trap == "ROLLER" ? "MapToolFailRoller" : "MapToolFailSpear",
            {std::to_string(m_answer.floor)});
    if (kind == "timeout")
        return Localization::Fill("MapToolFailTimeout", {fmt::format("{}", m_answer.seconds)});
    return Localization::Fill("MapToolFailFall", {});
}

// The rule's finding in the current language; a kind of finding this editor does not know
// keeps the check's own English words.
std::string LevelVerdictProcess::LocalizedRule() const {
    const std::string floor = std::to_string(m_answer.ruleFloor);
    const std::string shot = std::to_string(m_answer.ruleShot);
    // Floored at zero so that a negative time left is not shown: -0.25 reads 0.00.
    const std::string left = TwoDecimals(std::max(m_answer.ruleSeconds, 0.0));
    const std::string needed = TwoDecimals(m_answer.ruleNeeded);
    const std::string& gap = m_answer.ruleGap;
    if (gap == "shot") return Localization::Fill("MapToolRuleShot", {shot, floor, left, needed});
    if (gap == "trap") {
        const std::string trap = Localization::Translate(
            m_answer.ruleTrap == "ROLLER" ? "MapToolRollerTrap" : "MapToolSpearTrap");
        // A positive shot number selects the wording that names both trap and shot; 0, the default
        // for an absent field, selects the one about the trap alone.
        if (m_answer.ruleShot > 0)
            return Localization::Fill("MapToolRuleTrapBeforeShot",
                                      {trap, floor, left, shot, needed});
        return Localization::Fill("MapToolRuleTrap", {trap, floor, left, needed});
    }
    if (gap == "knock-back")
        return Localization::Fill("MapToolRuleKnockBack", {floor, shot, left, needed});
    if (gap == "exposed")
        return Localization::Fill("MapToolRuleExposed", {floor, left, shot, needed});
    return m_answer.ruleReason;
}

std::string LevelVerdictProcess::LocalizedLine() const {
    // A file the game cannot read keeps the reader's own words: they name the field.
    if (m_state != State::Done || !m_answer.valid) return m_strLine;
    std::string play;
    if (m_answer.wins == 0) {
        play = Localization::Fill("MapToolNotBeaten", {LocalizedFailure()});
    } else {
        play = Localization::Fill("MapToolBeaten",
                                  {std::to_string(m_answer.wins), std::to_string(m_answer.runs),
                                   OneDecimal(m_answer.averageSeconds)});
        // With 3 wins in 5 runs the line goes on to name the failure; with 5 in 5 there is none to
        // name.
        if (m_answer.wins < m_answer.runs)
            play += " " + Localization::Fill("MapToolLostTo", {LocalizedFailure()});
    }
    // The rule's finding names floor, shot and seconds; it leads when there is one.
    if (!m_answer.ruleReason.empty())
        return Localization::Fill("MapToolUnfair", {LocalizedRule() + "; " + play});
    // Reached only without a rule finding; with one, the level is reported as unfair above even
    // when it was beaten.
    return Localization::Fill(m_bBeaten ? "MapToolFair" : "MapToolUnfair", {play});
}

int LevelVerdictProcess::Jobs() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number of cores is unknown; the lower bound turns
    // that into one job.
    return std::clamp(cores, 1, kMostJobs);
}

bool LevelVerdictProcess::Start(const std::filesystem::path& levelFile) {
    m_answer = Answer{};
    m_strLine.clear();
    m_bBeaten = false;
    m_strFile = levelFile.string();
    const std::string program = Program();
    // The previous child is killed before emplace replaces the scratch directory it was given for
    // its data.
    m_child.Kill();
    m_scratch.emplace("shieldclimb-verdict");
    const std::vector<std::string> argv = {program,
                                           "--log-level",
                                           "error",
                                           "--data-dir",
                                           m_scratch->Path().string(),
                                           "levels",
                                           "check",
                                           "--file",
                                           m_strFile,
                                           "--json",
                                           "--jobs",
                                           std::to_string(Jobs())};
    // Evaluated left to right, so the child is started only once there is a program, this process
    // is not itself a check and the scratch directory has a path. The added variable marks the
    // child as a check, which makes any Start inside it fail here.
    if (program.empty() || std::getenv(kInCheck) || m_scratch->Path().empty() ||
        !m_child.Start(argv, {std::string(kInCheck) + "=1"})) {
        Log::Error("Can't check level {}: the level check could not be started", m_strFile);
        m_state = State::Failed;
        m_strLine = "not checked: the level check could not be started";
        return false;
    }
    m_state = State::Running;
    return true;
}

bool LevelVerdictProcess::Poll() {
    if (m_state != State::Running) return false;
    if (m_child.Poll()) return false;
    // The answer comes from the child's output, not from the scratch directory, so the directory
    // can go first.
    m_scratch.reset();
    ReadAnswer();
    return true;
}

void LevelVerdictProcess::ReadAnswer() {
    // With exceptions turned off, malformed or empty output parses to a discarded value, which is
    // not an object and so ends in the no-answer branch.
    const nlohmann::json answer = nlohmann::json::parse(m_child.Output(), nullptr, false);
    const nlohmann::json* file = nullptr;
    if (answer.is_object() && answer.contains("files") && answer["files"].is_array() &&
        !answer["files"].empty() && answer["files"][0].is_object())
        file = &answer["files"][0];
    if (!file || !(*file).contains("verdict") || !(*file)["verdict"].is_string()) {
        Log::Error("Level check of {} gave no verdict (exit code {})", m_strFile,
                   m_child.ExitCode());
        m_state = State::Failed;
        m_strLine = "not checked: the level check gave no answer";
        return;
    }
    // Only the verdict is required; the fields read after it take the default given beside them
    // when their key is absent.
    m_strLine = (*file)["verdict"].get<std::string>();
    m_bBeaten = file->value("beaten", false);
    m_answer.valid = file->value("valid", false);
    m_answer.runs = file->value("runs", 0);
    m_answer.wins = file->value("wins", 0);
    m_answer.averageSeconds = file->value("average_seconds", 0.0);
    m_answer.failureKind = file->value("failure_kind", std::string());
    m_answer.shot = file->value("failure_shot", 0);
    m_answer.floor = file->value("failure_floor", 0);
    m_answer.trap = file->value("failure_trap", std::string());
    m_answer.seconds = file->value("failure_seconds", 0.0);
    // The first finding alone is read. Without one, ruleReason stays empty from the reset in
    // Start, and LocalizedLine reports the play alone.
    if (file->contains("rule") && (*file)["rule"].is_array() && !(*file)["rule"].empty() &&
        (*file)["rule"][0].is_object())
        ReadRule((*file)["rule"][0]);
    m_state = State::Done;
    Log::Info("Level {}: {}", m_strFile, m_strLine);
}

void LevelVerdictProcess::ReadRule(const nlohmann::json& rule) {
    m_answer.ruleReason = rule.value("reason", std::string());
    m_answer.ruleGap = rule.value("gap", std::string());
    m_answer.ruleFloor = rule.value("floor", 0);
    m_answer.ruleShot = rule.value("shot", 0);
    m_answer.ruleTrap = rule.value("trap", std::string());
    m_answer.ruleSeconds = rule.value("seconds", 0.0);
    m_answer.ruleNeeded = rule.value("needed", 0.0);
}

}  // namespace sc
