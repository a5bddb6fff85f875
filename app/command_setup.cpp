/*
 * Sets up the process for headless commands: logging and folders first, then, for commands that
 * play, the shared sound bank.
 */
#include "app/command_setup.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "scenes/sound_bank.h"

namespace sc {

void PrepareHeadlessCommand(const AppOptions& options) {
    // The static makes this run once per process, because spdlog throws when a logger name is
    // registered twice. The level is carried over by hand.
    static const bool onStderr = [] {
        const auto level = spdlog::get_level();
        spdlog::set_default_logger(spdlog::stderr_color_mt("shieldclimb_stderr"));
        spdlog::set_level(level);
        return true;
    }();
    (void)onStderr;
    if (!options.dataDir.empty()) DataPaths::SetDataDir(options.dataDir);
    if (!options.assetsDir.empty()) DataPaths::SetAssetsDir(options.assetsDir);
#ifdef SHIELDCLIMB_BUILD_ASSETS
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
#endif
}

void PrepareHeadlessPlay(const AppOptions& options) {
    PrepareHeadlessCommand(options);
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);
    SharedSoundBank();
}

}  // namespace sc
