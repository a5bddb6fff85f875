#include "engine/platform/storage_sync.h"

namespace sc {

void StorageSync::Flush() {}

}  // namespace sc
