#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sc {

// Replaces a file whole or not at all: the bytes go to a temporary file beside it, which is
// synced and then renamed over the old one (and the folder synced), so a full disk, a crash or
// a power cut mid-write leaves the previous file as it was.
class AtomicFile {
  public:
    // False with `error` set when the file was not replaced; the temporary file is removed.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                      unsigned mode = 0600);
};

}  // namespace sc
