#include "engine/platform/prefs_signer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/secure_digest.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

// Length prefixes keep ("ab","c") and ("a","bc") from signing alike.
void AppendField(std::string& out, std::string_view field) {
    const std::uint64_t n = field.size();
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xffu));
    out.append(field);
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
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
    createdKey_ = hasKey_;
}

PrefsSigner::~PrefsSigner() {
    SecureDigest::Wipe(key_.data(), key_.size());
}

bool PrefsSigner::ReadKey() {
    const int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Could not read preference key file {}: {}", keyFile_.string(), ErrnoText());
        return false;
    }
    std::size_t got = 0;
    unsigned char extra = 0;
    while (got < key_.size()) {
        const ssize_t n = ::read(fd, key_.data() + got, key_.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    const bool exactSize = got == key_.size() && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    if (!exactSize) {
        Log::Error("Preference key file {} does not hold a {}-byte key", keyFile_.string(),
                   kKeySize);
        return false;
    }
    hasKey_ = true;
    return true;
}

bool PrefsSigner::CreateKey() {
    if (!SecureDigest::RandomBytes(key_.data(), key_.size())) {
        Log::Error(
            "No random source for the preference key; tamper-checked entries will not "
            "be kept");
        return false;
    }
    std::error_code ec;
    if (keyFile_.has_parent_path()) fs::create_directories(keyFile_.parent_path(), ec);
    // Written beside the final name and renamed, so a crash never leaves half a key behind.
    const fs::path temp = keyFile_.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Could not create preference key file {}: {}", keyFile_.string(), ErrnoText());
        return true;  // the key still checks this run's entries
    }
    ::fchmod(fd, 0600);
    const bool written = WriteAll(fd, key_.data(), key_.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), keyFile_.c_str()) != 0) {
        Log::Error("Could not write preference key file {}: {}", keyFile_.string(), ErrnoText());
        ::unlink(temp.c_str());
        return true;
    }
    if (const int dir =
            ::open(keyFile_.parent_path().empty() ? "." : keyFile_.parent_path().c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Log::Info("Made a new preference key in {}", keyFile_.string());
    return true;
}

std::string PrefsSigner::Digest(std::string_view store, std::string_view key, int type,
                                std::string_view value) const {
    std::string message;
    message.reserve(32 + store.size() + key.size() + value.size());
    AppendField(message, store);
    AppendField(message, key);
    message.push_back(static_cast<char>(type));
    AppendField(message, value);
    return SecureDigest::HmacSha256(key_.data(), key_.size(), message);
}

bool PrefsSigner::Verify(std::string_view store, std::string_view key, int type,
                         std::string_view value, std::string_view digest) const {
    if (!hasKey_ || digest.size() != kDigestSize) return false;
    const std::string expected = Digest(store, key, type, value);
    return expected.size() == kDigestSize &&
           SecureDigest::Equal(expected.data(), digest.data(), kDigestSize);
}

}  // namespace sc
