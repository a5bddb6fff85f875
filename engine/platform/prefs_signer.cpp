/*
 * Signs preference entries with HMAC-SHA256 and checks them, using a key kept in a file. The
 * constructor reads the key or, when there is none usable, makes a new one; hasKey_ records
 * whether that worked, and without it Verify rejects every entry. Digest covers the store, key,
 * type and value together, so a digest copied to another entry does not match. Changing the order
 * or encoding of these fields would invalidate the digests already stored.
 */
#include "engine/platform/prefs_signer.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/secure_digest.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

// Length prefixes keep ("ab","c") and ("a","bc") from signing alike.
void AppendField(std::string& out, std::string_view field) {
    // Eight bytes, highest first, whatever the machine's byte order: "ab" becomes seven zero
    // bytes, a 2, then the two letters.
    const std::uint64_t n = field.size();
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xffu));
    out.append(field);
}

}  // namespace

PrefsSigner::PrefsSigner(const fs::path& keyFile) : keyFile_(keyFile) {
    std::error_code ec;
    if (fs::exists(keyFile_, ec)) {
        if (ReadKey()) return;
        const fs::path aside = keyFile_.string() + ".broken";
        fs::rename(keyFile_, aside, ec);
        Log::Error("Preference key file {} is unusable; moved it to {} and made a new key",
                   keyFile_.string(), aside.string());
    }
    hasKey_ = CreateKey();
    // Tells a key made now from one that was read: entries signed with an earlier key no longer
    // verify.
    createdKey_ = hasKey_;
}

PrefsSigner::~PrefsSigner() {
    SecureDigest::Wipe(key_.data(), key_.size());
}

// The limit is one byte above the key size, so an overlong file cannot pass as a key by being cut
// to the right length.
bool PrefsSigner::ReadKey() {
    // A pipe or a device in the key's place is refused at once, never waited on.
    FileReader::Result read = FileReader::ReadRegularFile(keyFile_, kKeySize + 1);
    if (!read.bytes) {
        Log::Error("Could not read preference key file {}: it {}", keyFile_.string(), read.error);
        return false;
    }
    if (read.bytes->size() != key_.size()) {
        // The bytes may still be key material, so they are wiped on this path as well as after the
        // copy.
        SecureDigest::Wipe(read.bytes->data(), read.bytes->size());
        Log::Error("Preference key file {} does not hold a {}-byte key", keyFile_.string(),
                   kKeySize);
        return false;
    }
    std::copy(read.bytes->begin(), read.bytes->end(), key_.begin());
    SecureDigest::Wipe(read.bytes->data(), read.bytes->size());
    hasKey_ = true;
    return true;
}

bool PrefsSigner::CreateKey() {
    // Without random bytes hasKey_ stays false.
    if (!SecureDigest::RandomBytes(key_.data(), key_.size())) {
        Log::Error(
            "No random source for the preference key; tamper-checked entries will not "
            "be kept");
        return false;
    }
    std::error_code ec;
    // The error is not checked here, since a missing folder makes the write below fail and be
    // logged.
    if (keyFile_.has_parent_path()) fs::create_directories(keyFile_.parent_path(), ec);
    // Written beside the final name and renamed, so a crash never leaves half a key behind.
    std::string error;
    if (!AtomicFile::Write(
            keyFile_, std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size()),
            error)) {
        Log::Error("Could not write preference key file {}: {}", keyFile_.string(), error);
        return true;  // the key still checks this run's entries
    }
    Log::Info("Made a new preference key in {}", keyFile_.string());
    return true;
}

std::string PrefsSigner::Digest(std::string_view store, std::string_view key, int type,
                                std::string_view value) const {
    std::string message;
    // The three 8-byte prefixes and the type byte take 25 bytes, so 32 leaves room and the string
    // grows without reallocating.
    message.reserve(32 + store.size() + key.size() + value.size());
    AppendField(message, store);
    AppendField(message, key);
    // Always one byte, so it needs no length prefix.
    message.push_back(static_cast<char>(type));
    AppendField(message, value);
    return SecureDigest::HmacSha256(key_.data(), key_.size(), message);
}

bool PrefsSigner::Verify(std::string_view store, std::string_view key, int type,
                         std::string_view value, std::string_view digest) const {
    // The length is checked first because Equal compares kDigestSize bytes and would read past the
    // end of a shorter stored digest.
    if (!hasKey_ || digest.size() != kDigestSize) return false;
    const std::string expected = Digest(store, key, type, value);
    return expected.size() == kDigestSize &&
           SecureDigest::Equal(expected.data(), digest.data(), kDigestSize);
}

}  // namespace sc
