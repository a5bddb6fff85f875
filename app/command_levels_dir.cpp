#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/command_setup.h"
#include "app/levels_dir_check.h"
#include "engine/platform/file_reader.h"
#include "headless/level_verdict.h"
#include "levels/level_file.h"

namespace sc {

namespace {

// When reading fails, verdict keeps its default values, so problem has to be looked at before the
// verdict's figures mean anything.
struct FileReport {
    std::string file;
    std::string problem;  // the reader's or the builder's, empty for a good file
    LevelVerdict verdict;
    bool Ok() const { return problem.empty() && verdict.Beaten(); }
};

// The editor lists every file of its folder except the engine's "meta" companions.
std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception, and the caller counts that as a failure.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.find("meta") == std::string::npos)
            files.push_back(entry.path());
    }
    // The order of a directory listing is unspecified; sorting keeps the output the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The log level the runs are judged under: warnings, unless the command line chose one.
class QuietRuns {
  public:
    explicit QuietRuns(const AppOptions& options) : m_before(spdlog::get_level()) {
        if (!options.logLevelGiven) spdlog::set_level(std::max(m_before, spdlog::level::warn));
    }
    ~QuietRuns() { spdlog::set_level(m_before); }
    QuietRuns(const QuietRuns&) = delete;
    QuietRuns& operator=(const QuietRuns&) = delete;

  private:
    spdlog::level::level_enum m_before;
};

// A file read as the game reads it: its level, or the reader's problem in the report.
FileReport ReadFile(const std::filesystem::path& path, LevelData& level) {
    FileReport report;
    report.file = path.filename().string();
    FileReader::Result in = FileReader::ReadRegularFile(path, LevelFile::kMaxDocumentBytes);
    if (!in.bytes) {
        report.problem = "the file could not be read: it " + in.error;
        return report;
    }
    LevelFile::ReadResult read = LevelFile::Read(*in.bytes, LevelFile::Rules::Playable);
    if (!read.level) {
        report.problem = read.problem;
        return report;
    }
    level = std::move(*read.level);
    return report;
}

// Every file's report, the good ones judged with their runs played together.
std::vector<FileReport> CheckFiles(const std::vector<std::filesystem::path>& files,
                                   const LevelsDirCheck& check,
                                   const std::filesystem::path& scratchBase) {
    std::vector<FileReport> reports;
    std::vector<LevelData> levels(files.size());
    std::vector<const LevelData*> good;
    std::vector<std::size_t> goodReports;
    for (std::size_t i = 0; i < files.size(); ++i) {
        reports.push_back(ReadFile(files[i], levels[i]));
        if (!reports.back().problem.empty()) continue;
        good.push_back(&levels[i]);
        goodReports.push_back(i);
    }
    LevelVerdict::Options options;
    options.runs = check.runs;
    options.reactionSeconds = check.reactionSeconds;
    options.jitterSeconds = check.jitterSeconds;
    options.jobs = check.jobs;
    options.scratchBase = scratchBase;
    const std::vector<LevelVerdict> verdicts = LevelVerdict::JudgeAll(good, options);
    for (std::size_t k = 0; k < verdicts.size(); ++k) {
        FileReport& report = reports[goodReports[k]];
        report.verdict = verdicts[k];
        report.problem = report.verdict.problem;
    }
    return reports;
}

void PrintJson(const std::vector<FileReport>& reports, bool ok) {
    nlohmann::ordered_json out;
    out["files"] = nlohmann::ordered_json::array();
    for (const FileReport& r : reports) {
        nlohmann::ordered_json f;
        f["file"] = r.file;
        f["valid"] = r.problem.empty();
        f["problem"] =
            r.problem.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.problem);
        f["runs"] = r.verdict.runs;
        f["wins"] = r.verdict.wins;
        f["average_seconds"] = std::round(r.verdict.averageSeconds * 10.0) / 10.0;
        f["beaten"] = r.Ok();
        const LevelVerdict::Loss& loss = r.verdict.failure;
        f["failure"] = loss.Describe();
        // The parts of the failure, for a caller that words it in its own language.
        f["failure_kind"] = LevelVerdict::Loss::KindName(loss.kind);
        f["failure_shot"] = loss.shot;
        f["failure_floor"] = loss.floor;
        // A trap is named only when one caught the knight.
        if (loss.kind == LevelVerdict::Loss::Kind::Trap) f["failure_trap"] = ToString(loss.trap);
        f["failure_seconds"] = loss.seconds;
        f["fair"] = r.Ok();
        f["rule"] = nlohmann::ordered_json::array();
        for (const ReactionWindow::Finding& finding : r.verdict.rule.findings) {
            nlohmann::ordered_json rule;
            rule["gap"] = ReactionWindow::GapName(finding.gap);
            rule["floor"] = finding.floor;
            rule["shot"] = finding.shot;
            if (finding.gap == ReactionWindow::Finding::Gap::Trap)
                rule["trap"] = ToString(finding.trap);
            rule["seconds"] = std::round(finding.seconds * 100.0) / 100.0;
            rule["needed"] = std::round(finding.needed * 100.0) / 100.0;
            rule["reason"] = ReactionWindow::Describe(finding);
            f["rule"].push_back(rule);
        }
        f["reasons"] = r.problem.empty() ? r.verdict.Reasons()
                                         : std::vector<std::string>{"not playable: " + r.problem};
        f["verdict"] = r.problem.empty() ? r.verdict.Line() : "not playable: " + r.problem;
        out["files"].push_back(f);
    }
    out["ok"] = ok;
    std::printf("%s\n", out.dump().c_str());
}

void PrintText(const std::vector<FileReport>& reports, bool ok) {
    for (const FileReport& r : reports) {
        if (!r.problem.empty())
            std::printf("%s: invalid: %s\n", r.file.c_str(), r.problem.c_str());
        else
            std::printf("%s: %s\n", r.file.c_str(), r.verdict.Line().c_str());
    }
    std::printf("%s\n", ok ? "ok" : "FAILED");
}

}  // namespace

int RunLevelsDirCheck(const AppOptions& options, const std::string& dir, const std::string& file,
                      const LevelsDirCheck& check) {
    PrepareHeadlessPlay(options);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!file.empty()) {
        files.push_back(file);
    } else if (std::filesystem::is_directory(dir, error)) {
        files = LevelFiles(dir);
    } else {
        std::fprintf(stderr, "levels check: --dir %s is not a folder\n", dir.c_str());
        return 2;
    }
    std::vector<FileReport> reports;
    {
        // Each file is played five times over; what those runs log as they go is not the
        // answer. Their warnings and errors still show, and --log-level asks for more.
        const QuietRuns quiet(options);
        // A data folder given is the caller's scratch (the editor removes it after a check).
        reports = CheckFiles(files, check, options.dataDir);
    }
    bool ok = !reports.empty();
    for (const FileReport& r : reports) ok = ok && r.Ok();
    if (check.json)
        PrintJson(reports, ok);
    else
        PrintText(reports, ok);
    return ok ? 0 : 1;
}

}  // namespace sc
