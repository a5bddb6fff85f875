/*
 * Finds the second executable on disk and replaces the running process with it, passing on the
 * arguments stored at startup. The arguments must be stored first, because the hand-over and the
 * fallback path lookup both read them.
 */
#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace sc {

namespace {

constexpr const char* kWindowProgram = "shieldclimb-window";
constexpr int kCannotStart = 127;

// Only the pointer is kept, so the array must live until the hand-over, as main's own does.
int g_argc = 0;
char** g_argv = nullptr;

std::filesystem::path ThisProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc, the name the program was started by is resolved against the current
    // directory.
    if (ec && g_argc > 0) self = std::filesystem::absolute(g_argv[0], ec);
    return self;
}

// Beside this program in a build tree; in ../libexec/shieldclimb when installed.
std::filesystem::path FindWindowProgram() {
    const std::filesystem::path dir = ThisProgram().parent_path();
    // From /usr/bin/shieldclimb the second candidate is
    // /usr/libexec/shieldclimb/shieldclimb-window.
    const std::filesystem::path candidates[] = {
        dir / kWindowProgram, dir.parent_path() / "libexec" / "shieldclimb" / kWindowProgram};
    for (const auto& candidate : candidates)
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // With neither executable, the first path still goes to execv, whose failure message then
    // names it.
    return candidates[0];
}

}  // namespace

void WindowProgram::KeepArguments(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
}

int WindowProgram::HandOver() {
    const std::string program = FindWindowProgram().string();
    std::vector<char*> args;
    // The program keeps the name it was started by, so its help and messages read the same.
    args.push_back(g_argc > 0 ? g_argv[0] : const_cast<char*>(program.c_str()));
    for (int i = 1; i < g_argc; ++i) args.push_back(g_argv[i]);
    // execv finds the end of the list by this null.
    args.push_back(nullptr);
    // A successful execv discards unflushed stdio buffers, so pending output has to go out now.
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(program.c_str(), args.data());
    std::fprintf(stderr, "shieldclimb: the window program %s could not be started: %s\n",
                 program.c_str(), std::strerror(errno));
    return kCannotStart;
}

}  // namespace sc
