/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction,
 * unless Release() has emptied the stored path.
 */
#include "engine/platform/scratch_dir.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace sc {

ScratchDir::ScratchDir(const std::string& prefix, const std::filesystem::path& base) {
    std::error_code error;
    std::filesystem::create_directories(base, error);
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::filesystem::path ScratchDir::Release() {
    return std::exchange(path_, {});
}

}  // namespace sc
