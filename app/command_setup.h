#pragma once

#include "app/app_options.h"

namespace sc {

// What every headless command does before it creates its engine: log lines go to stderr so
// that stdout carries only the command's result, and the data and assets folders follow the
// shared options.
void PrepareHeadlessCommand(const AppOptions& options);
// The same for a command that plays runs headless: nothing is heard, so the sound bank is made
// with its clips' names and lengths only (the play is the same), once, before any worker
// process is forked from this one.
void PrepareHeadlessPlay(const AppOptions& options);

}  // namespace sc
