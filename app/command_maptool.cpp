/*
 * Registers a command that opens the map tool scene through RunWindowedScene, with no options of
 * its own; the stored stage and interactive ads apply as in a plain windowed game.
 */
#include <CLI/CLI.hpp>

#include "app/command_play.h"
#include "app/commands.h"
#include "scenes/map_tool_scene.h"

namespace sc {

namespace {

const CommandRegistrar kMapTool{
    Command{"maptool",
            "the level editor in a window: build, record, preview, save, load and check levels "
            "(files in <data-dir>/Tolvek/Stages)",
            [](CLI::App&, AppOptions& options) -> std::function<int()> {
                return [&options] { return RunWindowedScene(options, MapToolScene::kName); };
            }}};

}  // namespace

}  // namespace sc
