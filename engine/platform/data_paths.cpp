#include "engine/platform/data_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "shieldclimb";

struct PathSettings {
    std::mutex mutex;
    fs::path dataDir;
    fs::path assetsDir;
    fs::path buildAssetsDir;
};

PathSettings& Settings() {
    static PathSettings settings;
    return settings;
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

// An assets folder is recognised by what the game reads from it first.
bool LooksLikeAssets(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() &&
           (fs::is_directory(dir / "bundles", ec) || fs::is_directory(dir / "localization", ec));
}

// Said once per folder, so a log shows which copy of the assets a run read.
void ReportAssetsDir(const fs::path& dir) {
    static std::mutex mutex;
    static fs::path reported;
    std::lock_guard lock(mutex);
    if (reported == dir) return;
    reported = dir;
    Log::Info("Assets from {}", dir.string());
}

fs::path Absolute(const fs::path& p) {
    if (p.empty()) return p;
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return ec ? p : abs.lexically_normal();
}

}  // namespace

void DataPaths::SetDataDir(const fs::path& dir) {
    std::lock_guard lock(Settings().mutex);
    Settings().dataDir = Absolute(dir);
}

fs::path DataPaths::DefaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kAppFolder;
    const fs::path home = HomeDir();
    if (home.empty()) {
        Log::Warn("No home folder found; keeping game data in {}",
                  fs::temp_directory_path().string());
        return fs::temp_directory_path() / kAppFolder;
    }
    return home / ".local" / "share" / kAppFolder;
}

fs::path DataPaths::DataDir() {
    fs::path dir;
    {
        std::lock_guard lock(Settings().mutex);
        dir = Settings().dataDir;
    }
    if (dir.empty()) dir = DefaultDataDir();
    EnsurePrivateDir(dir);
    return dir;
}

bool DataPaths::EnsurePrivateDir(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    if (fs::exists(dir, ec)) {
        Log::Error("Data folder {} exists but is not a folder", dir.string());
        return false;
    }
    if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Error("Could not create data folder {}: {}", dir.string(),
                   std::error_code(errno, std::generic_category()).message());
        return false;
    }
    // The umask may have taken bits away; the folder holds the player's data, so owner only.
    ::chmod(dir.c_str(), 0700);
    return fs::is_directory(dir, ec);
}

void DataPaths::SetAssetsDir(const fs::path& dir) {
    std::lock_guard lock(Settings().mutex);
    Settings().assetsDir = Absolute(dir);
}

void DataPaths::SetBuildAssetsDir(const fs::path& dir) {
    std::lock_guard lock(Settings().mutex);
    Settings().buildAssetsDir = Absolute(dir);
}

fs::path DataPaths::AssetsDir() {
    fs::path chosen;
    fs::path build;
    {
        std::lock_guard lock(Settings().mutex);
        chosen = Settings().assetsDir;
        build = Settings().buildAssetsDir;
    }
    // An explicit choice is kept even when it looks wrong: the reads that fail name the path.
    if (!chosen.empty()) return chosen;
    const fs::path exeDir = ExecutableDir();
    // Beside the program first: an installed game must read its own assets even when the
    // build tree it was made in still exists on the machine.
    const std::vector<fs::path> candidates = {
        exeDir.empty() ? fs::path{} : exeDir / "assets",
        exeDir.empty() ? fs::path{}
                       : (exeDir.parent_path() / "share" / kAppFolder).lexically_normal(),
        build,
        // Test and benchmark programs sit one folder below the build tree's root.
        exeDir.empty() ? fs::path{} : exeDir.parent_path() / "assets",
    };
    for (const fs::path& c : candidates)
        if (LooksLikeAssets(c)) {
            ReportAssetsDir(c);
            return c;
        }
    const fs::path fallback = !build.empty() ? build : exeDir / "assets";
    Log::Warn(
        "No assets folder found (looked in the build tree, beside the program and in the "
        "install prefix); using {}",
        fallback.string());
    return fallback;
}

}  // namespace sc
