/*
 * Starts a program as a child process and returns its exit code or signal together with everything
 * it printed. Arguments and environment are turned into null-terminated pointer lists, the output
 * streams go to temporary files, and these are read back and removed once the child has been
 * waited for. The overload taking one line splits it first and then uses the same path without a
 * time limit.
 */
#include "tests/support/binary_run.h"

#include <fcntl.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace sc::test {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment with `changes` applied, as "NAME=value" strings.
std::vector<std::string> EnvironmentWith(const BinaryEnvironment& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Names listed in the changes are left out here, with or without a value, so a variable
        // set below cannot appear twice.
        if (!changes.count(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) result.push_back(name + "=" + *value);
    return result;
}

}  // namespace

// inWord is tracked apart from the text so that an empty pair of quotes still makes an argument:
// "a '' b" gives three words, while repeated spaces add none. A quote left open runs to the end of
// the line.
std::vector<std::string> SplitArguments(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

BinaryRun RunGameBinary(const std::string& binary, const std::string& arguments,
                        const BinaryEnvironment& environment) {
    return RunGameBinary(binary, SplitArguments(arguments), environment);
}

std::vector<std::string> BinaryRun::ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

BinaryRun RunGameBinary(const std::string& binary, const std::vector<std::string>& arguments,
                        const BinaryEnvironment& environment, double timeLimitSeconds) {
    namespace fs = std::filesystem;
    static int serial = 0;
    // The process id separates test programs running side by side, the counter separates runs
    // within one of them.
    const fs::path base = fs::temp_directory_path() /
                          ("sc_run_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    const std::string outFile = base.string() + ".out";
    const std::string errFile = base.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files in place of pipes, the child cannot block on a full pipe while nobody reads.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = EnvironmentWith(environment);
    std::vector<char*> envp;
    // Must go by reference: the pointers refer into envStrings, which has to stay unchanged until
    // the spawn.
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    BinaryRun run;
    pid_t pid = 0;
    // If the spawn reports an error, the result keeps its defaults, exit code -1 and signal 0.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimitSeconds);
        // With WNOHANG, 0 means still running. Any other result ends the loop, and for a finished
        // child status is then already filled in.
        while (timeLimitSeconds > 0.0 && waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                run.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A child that ended during polling has been reaped and must not be waited for again. A
        // killed one still needs this wait.
        if (timeLimitSeconds <= 0.0 || run.timedOut) waitpid(pid, &status, 0);
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    // The error code form keeps a missing file, as after a failed spawn, from throwing.
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
    return run;
}

}  // namespace sc::test
