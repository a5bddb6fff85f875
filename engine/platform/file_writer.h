#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sc {

// Writes a whole file that a command was asked to produce (a picture, a record), and tells
// whether every byte reached it: a full disk or device, a folder in its place, a missing or
// unwritable folder are each a reason, never a quiet success. Never throws.
class FileWriter {
  public:
    // Empty when the file was written; else why not ("No space left on device", …).
    static std::string Write(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace sc
