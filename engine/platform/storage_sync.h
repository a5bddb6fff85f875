#pragma once

namespace sc {

// Where files written to the data folder reach lasting storage only when asked (the browser's
// IndexedDB), this asks; on a disk it does nothing, as the writes are already there. Called
// after every committed change to the player's progress.
class StorageSync {
  public:
    static void Flush();
};

}  // namespace sc
