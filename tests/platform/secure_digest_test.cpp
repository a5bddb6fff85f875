/*
 * Checks the keyed digest against known answers, then random filling, comparison and wiping on
 * buffers longer than one random request.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/secure_digest.h"

namespace sc::test {

namespace {

std::string Hex(const std::string& bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string hex;
    // The bytes are taken as unsigned because a plain char of 0x80 or more may be negative, and
    // the shift would then give a negative index. 0xb0 becomes "b0".
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// The published HMAC-SHA-256 test cases (RFC 4231): a short key, a key shorter than the
// block, and one longer than the block, which is hashed first.
TEST(SecureDigest, TheDigestIsTheStandardHmacSha256) {
    struct Case {
        std::string key;
        std::string message;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(SecureDigest::HmacSha256(reinterpret_cast<const unsigned char*>(c.key.data()),
                                               c.key.size(), c.message)),
                  c.digest)
            << c.message;
}

TEST(SecureDigest, RandomBytesFillLongBuffersAndCompareAndWipeWork) {
    // Both start as zeros, so bytes that were not filled would show.
    std::vector<unsigned char> a(600, 0), b(600, 0);
    ASSERT_TRUE(SecureDigest::RandomBytes(a.data(), a.size()));
    ASSERT_TRUE(SecureDigest::RandomBytes(b.data(), b.size()));
    // Two random fills of 600 bytes match with negligible probability.
    EXPECT_FALSE(SecureDigest::Equal(a.data(), b.data(), a.size()));
    // Past the 256 bytes of one request too.
    EXPECT_NE(std::vector<unsigned char>(a.begin() + 512, a.end()),
              std::vector<unsigned char>(88, 0));
    EXPECT_TRUE(SecureDigest::Equal(a.data(), a.data(), a.size()));
    SecureDigest::Wipe(a.data(), a.size());
    EXPECT_EQ(a, std::vector<unsigned char>(600, 0));
}

}  // namespace

}  // namespace sc::test
