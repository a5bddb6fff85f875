/*
 * Forks a child that opens the preferences, reports through one pipe whether it got them, then
 * blocks on the other until Release writes to it. The constructor waits for that report, so
 * Holding is settled when it returns.
 */
#include "tests/support/other_copy.h"

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/prefs.h"

namespace sc::test {

OtherCopy::OtherCopy(const std::filesystem::path& dataDir, int coinsToAdd) {
    int toChild[2];
    int toParent[2];
    if (::pipe(toChild) != 0) return;
    if (::pipe(toParent) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        Prefs::Open(dataDir);
        const char held =
            Prefs::CurrentSaveStatus() == Prefs::SaveStatus::OtherCopyRunning ? 'n' : 'y';
        (void)!::write(toParent[1], &held, 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        if (coinsToAdd != 0) Prefs::Secure().AddInt("Coin", coinsToAdd);
        // _exit runs no destructors, so the store is closed by hand.
        Prefs::Close();
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    toChild_ = toChild[1];
    char held = 0;
    // A failed fork, a child that ends without reporting and an 'n' all leave this false.
    holding_ = child_ > 0 && ::read(toParent[0], &held, 1) == 1 && held == 'y';
    ::close(toParent[0]);
}

OtherCopy::~OtherCopy() {
    Release();
}

void OtherCopy::Release() {
    if (toChild_ >= 0) {
        const char go = 'g';
        (void)!::write(toChild_, &go, 1);
        ::close(toChild_);
        // With both fields back at -1, the destructor's own Release does nothing.
        toChild_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
    }
    holding_ = false;
}

}  // namespace sc::test
