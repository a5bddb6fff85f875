#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sc {

// Reads a whole file that comes from outside (a bundle, a script, a message, a level), with
// a size limit: a directory, a device such as /dev/zero, a pipe or an oversized file is
// refused with a reason instead of being read until memory runs out. Never throws.
class FileReader {
  public:
    struct Result {
        std::optional<std::string> bytes;
        std::string error;  // why `bytes` is empty, for the log ("is a directory", …)
    };

    static Result ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace sc
