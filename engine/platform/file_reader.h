#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sc {

// The one reader of every file the game opens (a bundle, a table, the localization, a level,
// a script or record, a message), each with the limit of its kind: the size is checked before
// a byte is read, and a directory, a device such as /dev/zero or an oversized file is refused
// with a reason instead of being read until memory runs out. The open never waits, so a pipe
// in a file's place is refused too instead of hanging the game. Never throws.
class FileReader {
  public:
    struct Result {
        std::optional<std::string> bytes;
        std::string error;  // why `bytes` is empty, for the log ("is a directory", …)
    };

    // Whether a symbolic link in the file's place is followed or refused (a file that must
    // stay inside its folder, such as a message of the inbox).
    enum class Links { Follow, Refuse };

    static Result ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                  Links links = Links::Follow);
    // Empty when `path` is a regular file (a link to one, when followed); else why not. For
    // files another library opens itself (a database), checked before it does.
    static std::string RegularFileProblem(const std::filesystem::path& path,
                                          Links links = Links::Follow);

    // Empty when the SQLite database `path` and its companions (-wal, -shm, -journal) are each
    // a regular file or absent; else which one is not. SQLite waits forever on a pipe.
    static std::string DatabaseProblem(const std::filesystem::path& path);

    // The limits of the kinds of file the game reads.
    static constexpr std::size_t kMaxTableBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLocalizationBytes = 4 * 1024 * 1024;
};

}  // namespace sc
