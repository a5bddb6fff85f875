/*
 * Reads a regular file into memory in one call, opening it first and then checking type and size
 * on the open descriptor. Each failure returns early with `error` set and `bytes` still empty;
 * success fills `bytes` alone.
 */
#include "engine/platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/core.h>

namespace sc {

namespace {

// Closes the descriptor on every return path of the reader; -1 means nothing was opened.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

std::string ErrnoText() {
    return std::strerror(errno);
}

}  // namespace

FileReader::Result FileReader::ReadRegularFile(const std::filesystem::path& path,
                                               std::size_t maxBytes) {
    Result result;
    FileHandle file;
    // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        result.error = fmt::format("cannot be opened: {}", ErrnoText());
        return result;
    }
    struct stat st {};
    // Asking the descriptor, not the path, describes the very file that will be read, even if the
    // path is replaced meanwhile.
    if (::fstat(file.fd, &st) != 0) {
        result.error = ErrnoText();
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = "is a directory";
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "is not a regular file";
        return result;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        result.error = fmt::format("is {} bytes, more than the {} allowed", st.st_size, maxBytes);
        return result;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    // Read one byte past the size seen, so that a file growing while it is read is noticed.
    bytes.resize(bytes.size() + 1);
    while (true) {
        const ssize_t n = ::read(file.fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so the same read is tried
            // again.
            if (errno == EINTR) continue;
            result.error = fmt::format("could not be read: {}", ErrnoText());
            return result;
        }
        // The buffer has room left at each read, so 0 can only mean the end of the file.
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) {
            result.error =
                fmt::format("grew past the {} bytes allowed while it was read", maxBytes);
            return result;
        }
        // Growth within the limit is accepted: a file seen with 10 bytes gets an 11-byte buffer,
        // which doubles to 22 once full.
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(have);
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace sc
