#include "engine/platform/background_work.h"

namespace sc {

// The page is built without shared memory (no cross-origin isolation is asked of the host).
bool BackgroundWork::HasThreads() {
    return false;
}

}  // namespace sc
