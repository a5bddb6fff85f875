/*
 * Answers true, so Async starts its work through std::async.
 */
#include "engine/platform/background_work.h"

namespace sc {

bool BackgroundWork::HasThreads() {
    return true;
}

}  // namespace sc
