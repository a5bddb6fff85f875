#pragma once

#include <string>

namespace sc::test {

// A SQLite file layer over the system's that can fail or stop the process at a chosen write,
// for files whose name ends with a given suffix (the preference database and its journal):
//  - FailWrites: every write and sync from now on fails as on a full disk;
//  - RefuseWritableOpens: the database opens only for reading, as in a read-only folder;
//  - CrashAtPoint(n): the process ends (_exit) just before the n-th write or sync, as if it
//    had been killed there;
//  - HoldSyncs: a disk that takes its time: every sync waits until the hold is let go (or
//    20 s have passed: AHoldTimedOut then says so);
//  - KillAtSync: the process is killed (SIGKILL) as the next sync starts, with what was
//    written but not yet synced in the system's hands only.
// Installed as the default file layer; Reset() stops every fault.
class FaultVfs {
  public:
    static void Install(const std::string& fileSuffix = "prefs.sqlite3");
    static void Reset();
    static void FailWrites(bool fail);
    static void RefuseWritableOpens(bool refuse);
    static void CrashAtPoint(int point);
    static void HoldSyncs(bool hold);
    // Waits (up to half a minute) until some thread is held in a sync; false when none came.
    static bool WaitForAHeldSync();
    static bool AHoldTimedOut();
    static void KillAtSync();
    // Writes and syncs seen since the last Reset (or since counting began).
    static int PointsSeen();

    static constexpr int kCrashExitCode = 77;
};

}  // namespace sc::test
