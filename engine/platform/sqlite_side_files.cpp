/*
 * Notes at construction which side files exist, so that RemoveCreated deletes only those that
 * appeared since.
 */
#include "engine/platform/sqlite_side_files.h"

#include <system_error>

namespace sc {

namespace fs = std::filesystem;

SqliteSideFiles::SqliteSideFiles(const fs::path& database)
    : wal_(database.string() + "-wal"), shm_(database.string() + "-shm") {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present.
    hadWal_ = fs::exists(fs::symlink_status(wal_, ec));
    hadShm_ = fs::exists(fs::symlink_status(shm_, ec));
}

void SqliteSideFiles::RemoveCreated() const {
    std::error_code ec;
    if (!hadWal_) fs::remove(wal_, ec);
    if (!hadShm_) fs::remove(shm_, ec);
}

}  // namespace sc
