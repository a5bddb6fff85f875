#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// A packaged bundle of text assets: a zip archive read through PhysFS. An asset is named by
// its file name without the extension. A bundle that cannot be read is logged with its path
// and is empty. Each loaded bundle has a mount point of its own; it is unmounted on unload.
class AssetBundle {
  public:
    AssetBundle() = default;
    ~AssetBundle();
    AssetBundle(AssetBundle&& other) noexcept;
    AssetBundle& operator=(AssetBundle&& other) noexcept;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    static AssetBundle LoadFromFile(const std::filesystem::path& path);
    // A bundle from the bytes of an archive; `origin` names it in the log.
    static AssetBundle LoadFromMemory(std::string_view bytes, const std::filesystem::path& origin);

    // Bundles and their entries come from outside: a whole bundle, one text in it, and the
    // folder depth of an entry are capped, so a zip bomb or a maze of folders is refused.
    static constexpr std::size_t kMaxBundleBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kMaxEntryBytes = 4 * 1024 * 1024;
    static constexpr int kMaxFolderDepth = 8;

    bool IsLoaded() const { return loaded_; }
    const std::filesystem::path& Path() const { return path_; }
    // Sorted asset names, as stored in the archive (without extension).
    std::vector<std::string> AssetNames() const;
    int AssetCount() const { return static_cast<int>(entries_.size()); }
    bool Contains(std::string_view name) const;
    // The asset's bytes; none for an unknown name, an unloaded bundle or a read failure.
    std::optional<std::string> LoadText(std::string_view name) const;
    // Texts already loaded stay valid; the archive is released.
    void Unload();

  private:
    void IndexEntries(const std::string& dir, int depth);

    std::filesystem::path path_;
    bool loaded_ = false;
    std::string archiveName_;  // PhysFS's name of the mounted archive
    std::string mountPoint_;
    std::map<std::string, std::string, std::less<>> entries_;  // asset name -> archive path
};

}  // namespace sc
