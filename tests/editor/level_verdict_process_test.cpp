#include "editor/level_verdict_process.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/test_data_dir.h"

namespace sc::test {

namespace {

// The check's program replaced by one that stays at work, in a temporary folder of the
// test's own where the check's data folder is made.
class LevelVerdictCancelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = TestScratchPath("sc_verdict_cancel");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "tmp");
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) oldTmp = tmp;
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        const std::filesystem::path program = root / "busy_check.sh";
        std::ofstream(program) << "#!/bin/sh\nsleep 30 &\nwait\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        LevelVerdictProcess::SetProgram(program.string());
        std::ofstream(root / "Stage_cancel.txt") << "{}";
    }
    void TearDown() override {
        LevelVerdictProcess::SetProgram("");
        if (oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp.c_str(), 1);
        std::filesystem::remove_all(root);
    }
    bool ScratchLeft() const { return !std::filesystem::is_empty(root / "tmp"); }

    std::filesystem::path root;
    std::string oldTmp;
};

}  // namespace

// A check cancelled by an edit is killed: the folder it played in is removed by the editor,
// which owns it.
TEST_F(LevelVerdictCancelTest, ACancelledCheckLeavesNoDataFolderBehind) {
    {
        LevelVerdictProcess verdict;
        ASSERT_TRUE(verdict.Start(root / "Stage_cancel.txt"));
        EXPECT_TRUE(ScratchLeft()) << "the check runs without a data folder of its own";
        verdict.Cancel();
        EXPECT_FALSE(ScratchLeft()) << "a cancelled check left its folder";
        ASSERT_TRUE(verdict.Start(root / "Stage_cancel.txt"));
        ASSERT_TRUE(verdict.Start(root / "Stage_cancel.txt"));
    }
    EXPECT_FALSE(ScratchLeft()) << "a check restarted or left running at the end left its folder";
}

}  // namespace sc::test
