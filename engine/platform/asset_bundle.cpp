#include "engine/platform/asset_bundle.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <utility>

#include <physfs.h>

#include "engine/core/log.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

const char* LastPhysfsError() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

bool EnsurePhysfs() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = PHYSFS_isInit() || PHYSFS_init(nullptr);
        if (!ready) Log::Error("The archive reader could not start: {}", LastPhysfsError());
    });
    return ready;
}

std::string StemOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// PhysFS refuses a zip without entries, yet the build packs one for a kind with no levels.
bool IsEmptyZip(const std::string& bytes) {
    return bytes.size() == 22 && bytes.compare(0, 4, "PK\x05\x06") == 0 && bytes[8] == 0 &&
           bytes[9] == 0 && bytes[10] == 0 && bytes[11] == 0;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

AssetBundle::~AssetBundle() {
    Unload();
}

AssetBundle::AssetBundle(AssetBundle&& other) noexcept
    : path_(std::move(other.path_)),
      loaded_(std::exchange(other.loaded_, false)),
      archiveName_(std::exchange(other.archiveName_, {})),
      mountPoint_(std::exchange(other.mountPoint_, {})),
      entries_(std::move(other.entries_)) {
    other.entries_.clear();
}

AssetBundle& AssetBundle::operator=(AssetBundle&& other) noexcept {
    if (this != &other) {
        Unload();
        path_ = std::move(other.path_);
        loaded_ = std::exchange(other.loaded_, false);
        archiveName_ = std::exchange(other.archiveName_, {});
        mountPoint_ = std::exchange(other.mountPoint_, {});
        entries_ = std::move(other.entries_);
        other.entries_.clear();
    }
    return *this;
}

AssetBundle AssetBundle::LoadFromFile(const fs::path& path) {
    AssetBundle bundle;
    bundle.path_ = path;
    if (!EnsurePhysfs()) return bundle;
    // The archive is mounted from memory under a name of its own, so the same file can be
    // loaded twice and each copy unmounts without disturbing the other.
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        Log::Error("Asset bundle {} could not be read", path.string());
        return bundle;
    }
    if (IsEmptyZip(*bytes)) {
        bundle.loaded_ = true;
        return bundle;
    }
    static std::atomic<int> serial{0};
    const int id = ++serial;
    const std::string archiveName = "bundle-" + std::to_string(id) + ".zip";
    const std::string mountPoint = "/bundles/" + std::to_string(id);
    void* buffer = std::malloc(bytes->empty() ? 1 : bytes->size());
    if (!buffer) {
        Log::Error("Asset bundle {} is too large to load", path.string());
        return bundle;
    }
    std::memcpy(buffer, bytes->data(), bytes->size());
    if (!PHYSFS_mountMemory(buffer, bytes->size(), std::free, archiveName.c_str(),
                            mountPoint.c_str(), 1)) {
        Log::Error("Asset bundle {} is not a readable archive: {}", path.string(),
                   LastPhysfsError());
        std::free(buffer);
        return bundle;
    }
    bundle.loaded_ = true;
    bundle.archiveName_ = archiveName;
    bundle.mountPoint_ = mountPoint;
    bundle.IndexEntries(mountPoint);
    return bundle;
}

void AssetBundle::IndexEntries(const std::string& dir) {
    char** names = PHYSFS_enumerateFiles(dir.c_str());
    if (!names) {
        Log::Error("Asset bundle {} could not be listed: {}", path_.string(), LastPhysfsError());
        return;
    }
    for (char** n = names; *n; ++n) {
        const std::string entry = dir + "/" + *n;
        PHYSFS_Stat st{};
        if (!PHYSFS_stat(entry.c_str(), &st)) continue;
        if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
            IndexEntries(entry);
            continue;
        }
        const std::string name = StemOf(*n);
        if (!entries_.emplace(name, entry).second)
            Log::Warn("Asset bundle {} holds '{}' twice; keeping the first", path_.string(), name);
    }
    PHYSFS_freeList(names);
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

bool AssetBundle::Contains(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
    const auto it = entries_.find(name);
    if (!IsLoaded() || it == entries_.end()) return std::nullopt;
    PHYSFS_File* file = PHYSFS_openRead(it->second.c_str());
    if (!file) {
        Log::Error("Asset '{}' of bundle {} could not be opened: {}", it->first, path_.string(),
                   LastPhysfsError());
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    PHYSFS_sint64 n;
    while ((n = PHYSFS_readBytes(file, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    const bool failed = n < 0;
    if (failed)
        Log::Error("Asset '{}' of bundle {} could not be read: {}", it->first, path_.string(),
                   LastPhysfsError());
    PHYSFS_close(file);
    if (failed) return std::nullopt;
    return text;
}

void AssetBundle::Unload() {
    if (!archiveName_.empty() && !PHYSFS_unmount(archiveName_.c_str()))
        Log::Warn("Asset bundle {} could not be unmounted: {}", path_.string(), LastPhysfsError());
    loaded_ = false;
    archiveName_.clear();
    mountPoint_.clear();
    entries_.clear();
}

}  // namespace sc
