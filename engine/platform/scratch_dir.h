#pragma once

#include <filesystem>
#include <string>

namespace sc {

// A private folder made with a unique name under `base` (mkdtemp), removed with the object.
// Path() is empty when the folder could not be made.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix,
                        const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Hands the folder over: it is no longer removed by this object.
    std::filesystem::path Release();

  private:
    std::filesystem::path path_;
};

}  // namespace sc
