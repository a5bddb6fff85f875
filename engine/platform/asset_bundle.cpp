/*
 * Mounts zip archives from memory in PhysFS and serves their files as texts looked up by name.
 * Loading checks the size, mounts the archive under a unique name and walks its folders once to
 * fill a map from asset name to archive path; LoadText later reads through that path, so the mount
 * must last as long as the map. A bundle owns its mount through its archive name: moving hands the
 * name over, and Unload unmounts and clears it. PhysFS itself is started once and shared by all
 * bundles.
 */
#include "engine/platform/asset_bundle.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include <physfs.h>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/memory_archive_io.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

// Fetching the code also resets it in PhysFS, so call this once, straight after the failing call
// and before any other PhysFS call.
const char* LastPhysfsError() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// A failed start is logged once and remembered: later calls return false without trying again, and
// their bundles stay unloaded.
bool EnsurePhysfs() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // PhysFS needs a program path where it cannot read /proc/self/exe (the browser);
        // without one it fails without saying why. The folder is never used: archives are
        // opened by their full paths.
        ready = PHYSFS_isInit() || PHYSFS_init("./shieldclimb");
        // Refused links make PhysFS fail the listing of their whole folder; seen, each link
        // is skipped on its own (IndexEntries).
        if (ready) PHYSFS_permitSymbolicLinks(1);
        if (!ready) Log::Error("The archive reader could not start: {}", LastPhysfsError());
    });
    return ready;
}

// Only the last extension goes: "level.01.json" becomes "level.01", while ".json" keeps its whole
// name rather than becoming empty.
std::string StemOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// PhysFS refuses a zip without entries, yet the build packs one for a kind with no levels.
bool IsEmptyZip(std::string_view bytes) {
    // A zip's closing record is 22 bytes when it has no comment, and bytes 8 to 11 hold its two
    // entry counts. The size is checked first so that the indexing stays in range.
    return bytes.size() == 22 && bytes.compare(0, 4, "PK\x05\x06") == 0 && bytes[8] == 0 &&
           bytes[9] == 0 && bytes[10] == 0 && bytes[11] == 0;
}

// An entry named "../x" in the archive is listed as a folder "..".
bool IsPathStep(std::string_view name) {
    return name == "." || name == ".." || name.find('/') != std::string_view::npos ||
           name.find('\\') != std::string_view::npos;
}

}  // namespace

AssetBundle::~AssetBundle() {
    Unload();
}

// Emptying the source's archive name is what keeps its destructor from unmounting the archive that
// now belongs to this bundle.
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
        // The old archive must be unmounted before its name is overwritten, or nothing could
        // release it afterwards.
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
    // The archive is mounted from memory under a name of its own, so the same file can be
    // loaded twice and each copy unmounts without disturbing the other.
    FileReader::Result read = FileReader::ReadRegularFile(path, kMaxBundleBytes);
    if (!read.bytes) {
        Log::Error("Asset bundle {} could not be read: {}", path.string(), read.error);
        AssetBundle bundle;
        bundle.path_ = path;
        return bundle;
    }
    return LoadFromMemory(*read.bytes, path);
}

AssetBundle AssetBundle::LoadFromMemory(std::string_view bytes, const fs::path& origin) {
    AssetBundle bundle;
    bundle.path_ = origin;
    if (!EnsurePhysfs()) return bundle;
    if (bytes.size() > kMaxBundleBytes) {
        Log::Error("Asset bundle {} is {} bytes, more than the {} allowed", origin.string(),
                   bytes.size(), kMaxBundleBytes);
        return bundle;
    }
    if (IsEmptyZip(bytes)) {
        // Loaded, but with no archive name: there are no assets to find and nothing for Unload to
        // unmount.
        bundle.loaded_ = true;
        return bundle;
    }
    static std::atomic<int> serial{0};
    // Ids are not reused, even when the mount fails. The third gives "bundle-3.zip" at
    // "/bundles/3". The counter is atomic so that two threads cannot draw the same one.
    const int id = ++serial;
    const std::string archiveName = "bundle-" + std::to_string(id) + ".zip";
    const std::string mountPoint = "/bundles/" + std::to_string(id);
    // The stream gets its own copy, as PhysFS reads from it long after the caller's bytes may be
    // gone.
    PHYSFS_Io* io = MemoryArchiveIo::Create(std::string(bytes));
    // PhysFS destroys the stream when it unmounts the archive, and never when it refuses it.
    if (!PHYSFS_mountIo(io, archiveName.c_str(), mountPoint.c_str(), 1)) {
        Log::Error("Asset bundle {} is not a readable archive: {}", origin.string(),
                   LastPhysfsError());
        io->destroy(io);
        return bundle;
    }
    bundle.loaded_ = true;
    bundle.archiveName_ = archiveName;
    // Set before indexing, because IndexEntries uses its length to cut the mount point from logged
    // paths.
    bundle.mountPoint_ = mountPoint;
    bundle.IndexEntries(mountPoint, 0);
    return bundle;
}

// The root is depth 0, so files up to eight folders down are indexed and a ninth level is ignored.
// Folders are not part of the asset name: "a/intro.txt" and "b/intro.txt" compete for "intro".
void AssetBundle::IndexEntries(const std::string& dir, int depth) {
    char** names = PHYSFS_enumerateFiles(dir.c_str());
    if (!names) {
        Log::Error("Asset bundle {} could not be listed: {}", path_.string(), LastPhysfsError());
        return;
    }
    for (char** n = names; *n; ++n) {
        const std::string entry = dir + "/" + *n;
        PHYSFS_Stat st{};
        if (IsPathStep(*n) || !PHYSFS_stat(entry.c_str(), &st) ||
            st.filetype == PHYSFS_FILETYPE_SYMLINK) {
            Log::Warn(
                "Asset bundle {}: entry '{}' is a link or names a folder outside its own; "
                "skipped",
                path_.string(), LogText::Printable(entry.substr(mountPoint_.size() + 1)));
            continue;
        }
        if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
            if (depth < kMaxFolderDepth)
                IndexEntries(entry, depth + 1);
            else
                Log::Warn("Asset bundle {}: folder '{}' is nested more than {} deep; ignored",
                          path_.string(), LogText::Printable(*n), kMaxFolderDepth);
            continue;
        }
        // PhysFS reports -1 for a size it cannot tell; such an entry is dropped too.
        if (st.filesize < 0 || static_cast<std::uint64_t>(st.filesize) > kMaxEntryBytes) {
            Log::Warn("Asset bundle {}: entry '{}' is larger than {} bytes; ignored",
                      path_.string(), LogText::Printable(*n), kMaxEntryBytes);
            continue;
        }
        const std::string name = StemOf(*n);
        // emplace leaves an existing key alone, so the earlier path survives.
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
    // The map's transparent comparison accepts the view directly, without building a string.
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
    // The size in the archive's directory may lie; stop at the cap whatever it said.
    bool tooLarge = false;
    while ((n = PHYSFS_readBytes(file, chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<std::size_t>(n));
        // Checked after each chunk, so the text outgrows the cap by at most 16384 bytes before
        // reading stops. Exactly 4 MiB is still accepted.
        if (text.size() > kMaxEntryBytes) {
            tooLarge = true;
            break;
        }
    }
    if (tooLarge)
        Log::Error("Asset '{}' of bundle {} is larger than {} bytes; not loaded", it->first,
                   path_.string(), kMaxEntryBytes);
    // The loop ends with 0 at the end of the file and a negative count on an error; a partial text
    // is never returned.
    const bool failed = n < 0 || tooLarge;
    if (failed)
        Log::Error("Asset '{}' of bundle {} could not be read: {}", it->first, path_.string(),
                   LastPhysfsError());
    // Closed on failure as well, since PhysFS refuses to unmount an archive with open files.
    PHYSFS_close(file);
    if (failed) return std::nullopt;
    return text;
}

// Can be called repeatedly: without an archive name it only clears. The path is kept, so an
// unloaded bundle can still be named in the log.
void AssetBundle::Unload() {
    if (!archiveName_.empty() && !PHYSFS_unmount(archiveName_.c_str()))
        Log::Warn("Asset bundle {} could not be unmounted: {}", path_.string(), LastPhysfsError());
    loaded_ = false;
    archiveName_.clear();
    mountPoint_.clear();
    entries_.clear();
}

}  // namespace sc
