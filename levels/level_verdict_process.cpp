/*
 * Checks a level by running a separate program as a child process and turning its JSON output into
 * one verdict line. Start launches the child, and Poll is then called repeatedly until the child
 * has ended and ReadAnswer has parsed what it printed. The state goes from Running to Done or
 * Failed, and both failure paths leave a readable reason in the same line that otherwise holds the
 * verdict.
 */
#include "levels/level_verdict_process.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace sc {

namespace {

std::string& ProgramSetting() {
    static std::string program;
    return program;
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

// With no program set, the running executable is started again; an empty result makes Start fail.
std::string LevelVerdictProcess::Program() {
    return ProgramSetting().empty() ? OwnExecutable() : ProgramSetting();
}

bool LevelVerdictProcess::Start(const std::filesystem::path& levelFile) {
    line_.clear();
    beaten_ = false;
    file_ = levelFile.string();
    const std::string program = Program();
    if (program.empty() ||
        !child_.Start({program, "--log-level", "error", "levels", "check", "--file", file_,
                       "--json"})) {
        Log::Error("Can't check level {}: the level check could not be started", file_);
        state_ = State::Failed;
        line_ = "not checked: the level check could not be started";
        return false;
    }
    state_ = State::Running;
    return true;
}

// True just once per run, on the call that reads the answer, even if that answer proves unusable.
// After a failed Start it stays false.
bool LevelVerdictProcess::Poll() {
    if (state_ != State::Running) return false;
    if (child_.Poll()) return false;
    ReadAnswer();
    return true;
}

void LevelVerdictProcess::ReadAnswer() {
    // With exceptions off, empty or malformed output becomes a discarded value that fails the
    // is_object test below.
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
    state_ = State::Done;
    Log::Info("Level {}: {}", file_, line_);
}

}  // namespace sc
