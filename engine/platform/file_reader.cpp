/*
 * Reads whole regular files under a size limit and explains in words why a path is refused.
 * ReadRegularFile opens first and checks the open descriptor, then reads to the end; the two
 * Problem checks look at a path by name without opening it. TypeProblem decides for all three what
 * counts as a regular file, and an empty string means no objection.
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

// Closes the descriptor on each of the early returns in ReadRegularFile.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string OpenProblem(int error) {
    // O_NOFOLLOW makes open fail with ELOOP when the path is a link.
    if (error == ELOOP) return "is a symbolic link";
    return fmt::format("cannot be opened: {}", std::strerror(error));
}

std::string TypeProblem(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "is a directory";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    return {};
}

int OpenFlags(FileReader::Links links) {
    // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (links == FileReader::Links::Refuse) flags |= O_NOFOLLOW;
    return flags;
}

}  // namespace

std::string FileReader::RegularFileProblem(const std::filesystem::path& path, Links links) {
    struct stat st {};
    // lstat describes the link itself, while stat describes what it leads to, so the S_ISLNK test
    // below can only hold under Refuse.
    const int status =
        links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (status != 0) return OpenProblem(errno);
    if (S_ISLNK(st.st_mode)) return "is a symbolic link";
    return TypeProblem(st);
}

std::string FileReader::DatabaseProblem(const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path.string() + suffix;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            // Only absence is accepted; another failure, such as a folder that may not be
            // searched, is reported.
            if (errno == ENOENT) continue;
            return fmt::format("{} cannot be opened: {}", file, ErrnoText());
        }
        if (const std::string problem = TypeProblem(st); !problem.empty())
            return fmt::format("{} {}", file, problem);
    }
    return {};
}

FileReader::Result FileReader::ReadRegularFile(const std::filesystem::path& path,
                                               std::size_t maxBytes, Links links) {
    Result result;
    FileHandle file;
    file.fd = ::open(path.c_str(), OpenFlags(links));
    if (file.fd < 0) {
        result.error = OpenProblem(errno);
        return result;
    }
    struct stat st {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the name is
    // replaced meanwhile.
    if (::fstat(file.fd, &st) != 0) {
        result.error = ErrnoText();
        return result;
    }
    result.error = TypeProblem(st);
    if (!result.error.empty()) return result;
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        result.error = fmt::format("is {} bytes, more than the {} allowed", st.st_size, maxBytes);
        return result;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    // Read one byte past the size seen, so that a file growing while it is read is noticed.
    bytes.resize(bytes.size() + 1);
    // A file of 100 bytes gets a buffer of 101: one read returns 100, the next 0, which ends the
    // loop. Had it grown to 150, the first read would fill all 101, the buffer would double to
    // 202, and 49 more bytes would follow.
    while (true) {
        const ssize_t n = ::read(file.fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = fmt::format("could not be read: {}", ErrnoText());
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) {
            result.error =
                fmt::format("grew past the {} bytes allowed while it was read", maxBytes);
            return result;
        }
        // A full buffer would make the next read ask for 0 bytes, and its 0 would pass for the end
        // of the file.
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(have);
    // Set only on success, so an empty file yields an empty string and a failure yields no value.
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace sc
