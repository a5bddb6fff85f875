#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sc {

// The cryptography the preference store's tamper check needs, from whichever library the
// platform carries: an HMAC-SHA-256, a random key, and the compare and wipe that leak nothing.
class SecureDigest {
  public:
    static constexpr std::size_t kSize = 32;

    // Empty when the digest could not be made.
    static std::string HmacSha256(const unsigned char* key, std::size_t keySize,
                                  std::string_view message);
    static bool RandomBytes(unsigned char* out, std::size_t size);
    static bool Equal(const void* a, const void* b, std::size_t size);
    static void Wipe(void* data, std::size_t size);
};

}  // namespace sc
