#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace sc {

// The tamper check of the secure store: an HMAC-SHA256 digest of (store, key, type, value)
// under a random per-install key kept in a file only the player's account can read.
class PrefsSigner {
  public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kDigestSize = 32;

    // Reads the key file, or makes a new key when there is none (or it is unusable; the bad
    // file is moved aside). `CreatedKey()` then tells that older digests cannot match.
    explicit PrefsSigner(const std::filesystem::path& keyFile);
    PrefsSigner(const PrefsSigner&) = delete;
    PrefsSigner& operator=(const PrefsSigner&) = delete;
    ~PrefsSigner();

    bool CreatedKey() const { return createdKey_; }
    // False when no key could be read or made; every digest then fails to verify.
    bool HasKey() const { return hasKey_; }
    const std::filesystem::path& KeyFile() const { return keyFile_; }

    std::string Digest(std::string_view store, std::string_view key, int type,
                       std::string_view value) const;
    bool Verify(std::string_view store, std::string_view key, int type, std::string_view value,
                std::string_view digest) const;

  private:
    bool ReadKey();
    bool CreateKey();

    std::filesystem::path keyFile_;
    std::array<unsigned char, kKeySize> key_{};
    bool hasKey_ = false;
    bool createdKey_ = false;
};

}  // namespace sc
