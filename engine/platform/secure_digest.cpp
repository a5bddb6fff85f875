#include "engine/platform/secure_digest.h"

#include <unistd.h>

namespace sc {

// The system's random source on both platforms: the kernel's, or the browser's
// crypto.getRandomValues, each handing out at most 256 bytes a call.
bool SecureDigest::RandomBytes(unsigned char* out, std::size_t size) {
    while (size > 0) {
        const std::size_t n = size < 256 ? size : 256;
        if (getentropy(out, n) != 0) return false;
        out += n;
        size -= n;
    }
    return true;
}

}  // namespace sc
