#include "engine/platform/storage_sync.h"

#include <emscripten.h>

namespace sc {

// The page's glue copies the data folder to IndexedDB; a flush asked for while one is running
// starts again once it ends, so the last commit always lands.
void StorageSync::Flush() {
    EM_ASM({
        if (Module.shieldclimbFlushSaves) Module.shieldclimbFlushSaves();
    });
}

}  // namespace sc
