/*
 * Puts a layer between SQLite and its default file system so that tests can make writes fail,
 * refuse writable opens, delay syncs or end the process at a chosen write. Install registers the
 * layer as the default, so it has to run before the connections under test are opened. Open wraps
 * the real file and marks it as watched by its name; writes, truncations and syncs of watched
 * files then pass through Point, while other calls are forwarded. The switches live in one shared
 * state that the test sets and SQLite's threads read, and Reset turns them off.
 */
#include "tests/support/fault_vfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace sc::test {

namespace {

// Written by the test's thread, read by whichever thread writes or syncs the files.
struct Faults {
    // Null until Install has run, which also makes it the mark that the layer is registered.
    sqlite3_vfs* real = nullptr;
    std::string suffix;
    std::atomic<bool> failWrites = false;
    std::atomic<bool> refuseWritable = false;
    // 0 means no crash is planned; otherwise the number of the write or sync that ends the
    // process.
    std::atomic<int> crashAt = 0;
    std::atomic<int> points = 0;
    std::atomic<bool> killAtSync = false;
    // Guards the three plain fields below. The atomics above are read without it.
    std::mutex holdMutex;
    // Serves both directions: held syncs wait on it for their release, and the test waits on it
    // for a sync to arrive.
    std::condition_variable released;
    bool holdSyncs = false;
    bool holdTimedOut = false;
    int syncsHeld = 0;
};

Faults& State() {
    static Faults faults;
    return faults;
}

// Our file: the methods table first, as SQLite expects, then the real file's own memory.
struct FaultFile {
    sqlite3_file base;
    bool watched;
    // SQLite allocates szOsFile bytes per file, and Install asks for this struct plus the real
    // file's size, so the real file begins right behind the wrapper.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* Of(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f);
}

// A write or sync of a watched file: count it, stop the process or fail it.
int Point(FaultFile* f) {
    if (!f->watched) return SQLITE_OK;
    Faults& s = State();
    ++s.points;
    // With crashAt at 3, two operations go through and the third ends the process before it
    // reaches the file. _exit skips destructors and exit handlers, so nothing gets tidied up on
    // the way out.
    if (s.crashAt > 0 && s.points >= s.crashAt) _exit(FaultVfs::kCrashExitCode);
    return s.failWrites ? SQLITE_FULL : SQLITE_OK;
}

int Close(sqlite3_file* f) {
    // Without a methods table the real file was never opened, so there is nothing to close and 0,
    // meaning success, is returned.
    const int rc = Of(f)->Real()->pMethods ? Of(f)->Real()->pMethods->xClose(Of(f)->Real()) : 0;
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // Asked before the real write, so a failed one leaves the file as it was.
    if (const int rc = Point(Of(f)); rc != SQLITE_OK) return rc;
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Point(Of(f)); rc != SQLITE_OK) return rc;
    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
// A slow disk: the sync waits while syncs are held.
void WaitWhileHeld() {
    Faults& s = State();
    std::unique_lock lock(s.holdMutex);
    if (!s.holdSyncs) return;
    ++s.syncsHeld;
    // Wakes WaitForAHeldSync, which looks for a count above 0. The wait below gives up the lock,
    // so that thread can then read the count.
    s.released.notify_all();
    // A thread that should never have waited (the game's frame) is let go in the end.
    if (!s.released.wait_for(lock, std::chrono::seconds(20), [&] { return !s.holdSyncs; }))
        s.holdTimedOut = true;
    --s.syncsHeld;
}

int Sync(sqlite3_file* f, int flags) {
    // The order matters: a kill comes before any waiting, and a held sync is counted by Point only
    // after its release, so PointsSeen does not include it while it waits.
    if (Of(f)->watched && State().killAtSync) ::kill(::getpid(), SIGKILL);
    if (Of(f)->watched) WaitWhileHeld();
    if (const int rc = Point(Of(f)); rc != SQLITE_OK) return rc;
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}

// Version 2: no memory-mapped reads, so that every page goes through xRead.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

bool Watched(const char* name) {
    const std::string& suffix = State().suffix;
    // SQLite passes a null name for temporary files; these are not watched.
    if (!name) return false;
    const std::string file(name);
    // The database, its write-ahead log and its journal.
    for (const char* tail : {"", "-wal", "-journal"}) {
        // For a suffix of "a.db" this accepts "dir/a.db", "dir/a.db-wal" and "dir/a.db-journal",
        // but not "dir/a.db-shm".
        const std::string wanted = suffix + tail;
        if (file.size() >= wanted.size() &&
            file.compare(file.size() - wanted.size(), wanted.size(), wanted) == 0)
            return true;
    }
    return false;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    Faults& s = State();
    FaultFile* f = Of(file);
    // SQLite closes a file only if this pointer is set, so it has to be null before the early
    // return below.
    f->base.pMethods = nullptr;
    f->watched = Watched(name);
    // Refuses just the main database when opened for writing; read-only opens and the log or
    // journal still go through.
    if (f->watched && s.refuseWritable && (flags & SQLITE_OPEN_READWRITE) &&
        (flags & SQLITE_OPEN_MAIN_DB))
        return SQLITE_CANTOPEN;
    (void)vfs;
    // The real layer gets its own pointer, not ours, because it may look up its private data
    // there.
    const int rc = s.real->xOpen(s.real, name, f->Real(), flags, outFlags);
    // A failed open may still leave the real file with a methods table, and SQLite then expects a
    // close. Passing that state on lets Close reach the real file.
    if (rc == SQLITE_OK || f->Real()->pMethods) f->base.pMethods = &kMethods;
    return rc;
}

// This and the functions after it hand the call to the real layer with its own pointer. Deletions
// are therefore not counted as points and do not fail.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return State().real->xDelete(State().real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return State().real->xAccess(State().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return State().real->xFullPathname(State().real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return State().real->xDlOpen(State().real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    State().real->xDlError(State().real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return State().real->xDlSym(State().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    State().real->xDlClose(State().real, handle);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return State().real->xRandomness(State().real, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return State().real->xSleep(State().real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return State().real->xCurrentTime(State().real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    // The real layer may leave this entry empty, in which case 0 is reported.
    return State().real->xGetLastError ? State().real->xGetLastError(State().real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return State().real->xCurrentTimeInt64(State().real, out);
}

}  // namespace

void FaultVfs::Install(const std::string& fileSuffix) {
    // Static because SQLite keeps the pointer after registration and does not copy the struct.
    static sqlite3_vfs vfs{};
    Faults& s = State();
    s.suffix = fileSuffix;
    // A later call changes the suffix and stops here. Once registered as the default, our own
    // layer is what the lookup below would find, and every call would then forward to itself
    // without end.
    if (s.real) return;
    sqlite3_initialize();
    s.real = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    // Room for the wrapper and the real file behind it; Real() depends on this sum.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + s.real->szOsFile;
    vfs.mxPathname = s.real->mxPathname;
    vfs.zName = "sc-fault";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections opened without naming a layer use it.
    sqlite3_vfs_register(&vfs, 1);
}

// Keeps the suffix and the registration. Releasing the syncs also wakes a thread that is still
// waiting in one.
void FaultVfs::Reset() {
    Faults& s = State();
    s.failWrites = false;
    s.refuseWritable = false;
    s.crashAt = 0;
    s.points = 0;
    s.killAtSync = false;
    HoldSyncs(false);
}

void FaultVfs::HoldSyncs(bool hold) {
    Faults& s = State();
    {
        std::lock_guard lock(s.holdMutex);
        s.holdSyncs = hold;
        // Cleared when a hold begins and not when it ends, so AHoldTimedOut can still be asked
        // after the release.
        if (hold) s.holdTimedOut = false;
    }
    s.released.notify_all();
}

// Call HoldSyncs(true) first. Returns false if no watched sync arrives within 30 seconds, and true
// at once if one is already waiting.
bool FaultVfs::WaitForAHeldSync() {
    Faults& s = State();
    std::unique_lock lock(s.holdMutex);
    return s.released.wait_for(lock, std::chrono::seconds(30), [&] { return s.syncsHeld > 0; });
}

bool FaultVfs::AHoldTimedOut() {
    std::lock_guard lock(State().holdMutex);
    return State().holdTimedOut;
}

// Stays set until Reset; the next sync of a watched file ends the process with SIGKILL, before the
// real sync is made.
void FaultVfs::KillAtSync() {
    State().killAtSync = true;
}

void FaultVfs::FailWrites(bool fail) {
    State().failWrites = fail;
}

void FaultVfs::RefuseWritableOpens(bool refuse) {
    State().refuseWritable = refuse;
}

void FaultVfs::CrashAtPoint(int point) {
    // Zeroed before the new limit is set: with 5 points already seen and a limit of 3, the next
    // write would otherwise end the process at once.
    State().points = 0;
    State().crashAt = point;
}

// Counts from the last Reset or CrashAtPoint. A run without a crash thus tells how many points
// there are to stop at.
int FaultVfs::PointsSeen() {
    return State().points;
}

}  // namespace sc::test
