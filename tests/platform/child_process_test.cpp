#include "engine/platform/child_process.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace sc::test {

namespace {

// True while `pid` runs (a zombie waiting for its reaper has ended).
bool Alive(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return stat && field != "Z" && field != "X";
}

bool EndsWithin(int pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (Alive(pid)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

// A check forks its workers: killing only the process that was started would leave them
// playing on for nobody.
TEST(ChildProcessTest, KillingAChildEndsTheProcessesItStarted) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "sleep 30 & echo $!; wait"}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (child.Output().find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
        child.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int grandchild = std::stoi(child.Output());
    ASSERT_TRUE(Alive(grandchild));
    child.Kill();
    EXPECT_FALSE(child.Running());
    EXPECT_TRUE(EndsWithin(grandchild, std::chrono::seconds(5)))
        << "the child's own child " << grandchild << " runs on";
    if (Alive(grandchild)) kill(grandchild, SIGKILL);
}

}  // namespace sc::test
