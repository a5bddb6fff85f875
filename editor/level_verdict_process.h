#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/child_process.h"
#include "engine/platform/scratch_dir.h"

namespace sc {

// Asks the game's own program, in a process of its own, for the fairness verdict on one level
// file ("levels check --file F --json": the reaction-window rule and the person model's runs),
// so that the editor stays responsive while the person plays; the runs are played side by side
// in worker processes of that check.
class LevelVerdictProcess {
  public:
    enum class State { Idle, Running, Done, Failed };

    // The check plays the person's ten runs side by side in this many workers: one a core, ten
    // at most.
    static constexpr int kMostJobs = 10;
    static int Jobs();

    // The program to run; by default this process's own executable.
    static void SetProgram(std::string path);
    static std::string Program();

    bool Start(const std::filesystem::path& levelFile);
    // Takes in the check's answer; true on the call that sees it end.
    bool Poll();
    void Cancel() {
        m_child.Kill();
        m_scratch.reset();
        m_state = State::Idle;
    }

    State GetState() const { return m_state; }
    // The verdict line, e.g. "fair: a person clears 10 of 10 runs, 11.2 s on average".
    const std::string& Line() const { return m_strLine; }
    // The same line in the current language.
    std::string LocalizedLine() const;
    bool Beaten() const { return m_bBeaten; }

  private:
    // The parts of the check's answer that the localized line is made of.
    struct Answer {
        bool valid = false;
        int runs = 0;
        int wins = 0;
        double averageSeconds = 0.0;
        std::string failureKind;
        int shot = 0;
        int floor = 0;
        std::string trap;
        double seconds = 0.0;
        std::string ruleReason;  // the reaction-window rule's first finding, if any
        // The parts of that finding, for the line in the current language.
        std::string ruleGap;
        int ruleFloor = 0;
        int ruleShot = 0;
        std::string ruleTrap;
        double ruleSeconds = 0.0;
        double ruleNeeded = 0.0;
    };

    void ReadAnswer();
    void ReadRule(const nlohmann::json& rule);
    std::string LocalizedFailure() const;
    std::string LocalizedRule() const;

    Answer m_answer;
    // The check's data folder, ours to remove: a killed check cannot clean up after itself.
    // Declared before the child, which is ended first.
    std::optional<ScratchDir> m_scratch;
    ChildProcess m_child;
    State m_state = State::Idle;
    std::string m_strLine;
    std::string m_strFile;
    bool m_bBeaten = false;
};

}  // namespace sc
