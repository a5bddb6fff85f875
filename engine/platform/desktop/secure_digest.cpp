#include "engine/platform/secure_digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace sc {

std::string SecureDigest::HmacSha256(const unsigned char* key, std::size_t keySize,
                                     std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    if (!HMAC(EVP_sha256(), key, static_cast<int>(keySize),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out,
              &outSize))
        return {};
    return std::string(reinterpret_cast<const char*>(out), outSize);
}

bool SecureDigest::RandomBytes(unsigned char* out, std::size_t size) {
    return RAND_bytes(out, static_cast<int>(size)) == 1;
}

bool SecureDigest::Equal(const void* a, const void* b, std::size_t size) {
    return CRYPTO_memcmp(a, b, size) == 0;
}

void SecureDigest::Wipe(void* data, std::size_t size) {
    OPENSSL_cleanse(data, size);
}

}  // namespace sc
