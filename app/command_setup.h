#pragma once

#include "app/app_options.h"

namespace sc {

// What every headless command does before it creates its engine: log lines go to stderr so
// that stdout carries only the command's result, and the data and assets folders follow the
// shared options.
void PrepareHeadlessCommand(const AppOptions& options);

}  // namespace sc
