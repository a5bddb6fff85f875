/*
 * Replaces a file in one step, so that a reader finds either the old content or the new, never a
 * half-written mix. The bytes go to a temporary file, are synced to disk, and only then renamed
 * over the target; a failure before that leaves the target untouched and removes the temporary.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sc {

namespace {

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Failures are ignored, as the new file is already in place.
void SyncFolder(const std::filesystem::path& folder) {
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes,
                       std::string& error, unsigned mode) {
    // Kept in the target's folder because rename cannot cross file systems. mkostemp fills in the
    // X's in place.
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "no temporary file beside it: " + ErrnoText();
        return false;
    }
    ::fchmod(fd, static_cast<mode_t>(mode));
    bool written = WriteAll(fd, bytes);
    if (!written) error = "writing failed: " + ErrnoText();
    if (written && ::fsync(fd) != 0) {
        error = "syncing failed: " + ErrnoText();
        written = false;
    }
    // Closed even after a failure, but the first error message is kept.
    if (::close(fd) != 0 && written) {
        error = "closing failed: " + ErrnoText();
        written = false;
    }
    if (written && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = "renaming into place failed: " + ErrnoText();
        written = false;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

}  // namespace sc
