#include "engine/platform/secure_digest.h"

#include <cstring>

#include <nettle/hmac.h>
#include <nettle/memops.h>

namespace sc {

// Nettle rather than a general crypto library: it needs no start-up of its own, so a headless
// command that reads one preference does not pay a library's provider set-up for one digest.
std::string SecureDigest::HmacSha256(const unsigned char* key, std::size_t keySize,
                                     std::string_view message) {
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, keySize, key);
    hmac_sha256_update(&context, message.size(),
                       reinterpret_cast<const std::uint8_t*>(message.data()));
    unsigned char out[kSize];
    hmac_sha256_digest(&context, kSize, out);
    Wipe(&context, sizeof context);
    return std::string(reinterpret_cast<const char*>(out), kSize);
}

bool SecureDigest::Equal(const void* a, const void* b, std::size_t size) {
    return memeql_sec(a, b, size) != 0;
}

void SecureDigest::Wipe(void* data, std::size_t size) {
    explicit_bzero(data, size);
}

}  // namespace sc
