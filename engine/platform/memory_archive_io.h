#pragma once

#include <string>

#include <physfs.h>

namespace sc {

// An archive's bytes as a PhysFS stream that owns them. PhysFS 3.0's own memory stream
// (PHYSFS_mountMemory) is never freed when its archive is unmounted, so every bundle loaded
// that way kept its buffer and stream for the rest of the run; this one is destroyed with the
// archive, and each copy PhysFS makes to open an entry shares the bytes.
class MemoryArchiveIo {
  public:
    // A new stream at offset 0; PhysFS (or the caller, when the mount fails) destroys it.
    static PHYSFS_Io* Create(std::string bytes);
};

}  // namespace sc
