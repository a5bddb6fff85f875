#pragma once

#include <filesystem>

namespace sc {

// Where the game keeps what it writes (preferences, saves, editor files) and where it finds
// what it ships (bundles, tables, the localization table).
class DataPaths {
  public:
    // An empty path goes back to the default: $XDG_DATA_HOME/shieldclimb, else
    // ~/.local/share/shieldclimb.
    static void SetDataDir(const std::filesystem::path& dir);
    // The data folder, created (mode 0700) when it does not exist yet. A folder that cannot
    // be created is logged; the path is still returned so callers can report it.
    static std::filesystem::path DataDir();
    static std::filesystem::path DefaultDataDir();

    // Assets are looked for in order: the folder set here (--assets-dir), `assets/` beside
    // the executable (the build tree), the install prefix's share/shieldclimb, the build
    // tree's folder registered by the program (SHIELDCLIMB_BUILD_ASSETS), and `assets/` one
    // folder up (test programs in the build tree).
    static void SetAssetsDir(const std::filesystem::path& dir);
    static void SetBuildAssetsDir(const std::filesystem::path& dir);
    static std::filesystem::path AssetsDir();

    // Creates `dir` and its parents; the last folder gets mode 0700. False (logged) on failure.
    static bool EnsurePrivateDir(const std::filesystem::path& dir);
};

}  // namespace sc
