/*
 * Computes, compares and wipes digests with mbedTLS, keeping no state between calls.
 */
#include "engine/platform/secure_digest.h"

#include <mbedtls/md.h>
#include <mbedtls/platform_util.h>

namespace sc {

std::string SecureDigest::HmacSha256(const unsigned char* key, std::size_t keySize,
                                     std::string_view message) {
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    unsigned char out[kSize];
    // A missing SHA-256 or a failed computation gives an empty string, so a result is either kSize
    // raw bytes or nothing.
    if (!sha256 || mbedtls_md_hmac(sha256, key, keySize,
                                   reinterpret_cast<const unsigned char*>(message.data()),
                                   message.size(), out) != 0)
        return {};
    return std::string(reinterpret_cast<const char*>(out), kSize);
}

bool SecureDigest::Equal(const void* a, const void* b, std::size_t size) {
    const auto* x = static_cast<const volatile unsigned char*>(a);
    const auto* y = static_cast<const volatile unsigned char*>(b);
    unsigned char diff = 0;
    // Differences gather over the whole length with no early exit, so the time taken does not tell
    // where the first mismatch lies.
    for (std::size_t i = 0; i < size; ++i) diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

void SecureDigest::Wipe(void* data, std::size_t size) {
    // Unlike a plain memset, this is not optimised away when the memory is never read again.
    mbedtls_platform_zeroize(data, size);
}

}  // namespace sc
