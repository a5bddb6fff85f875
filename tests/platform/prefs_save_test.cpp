/*
 * Puts the saved preferences through failing writes, refused opens, damaged files and a second
 * process, and checks both the values read and the save status reported. Prefs is static, so a
 * test works on one open store at a time, in the fixture's temporary folder. Faults are switched
 * on and off through FaultVfs while the store is in use. Closing and opening the folder again
 * separates what reached the file from what was held only in memory.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/platform/prefs.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/other_copy.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::FaultVfs;

// Saving when the disk, the folder or another copy of the game gets in the way.
class PrefsSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before Open because a SQLite connection keeps the VFS it was opened with.
        FaultVfs::Install();
        FaultVfs::Reset();
        Prefs::Open(dir_.Path());
    }
    void TearDown() override {
        Prefs::Close();
        FaultVfs::Reset();
    }
    void Reopen() {
        Prefs::Close();
        Prefs::Open(dir_.Path());
    }
    fs::path DbFile() const { return dir_.Path() / Prefs::kDatabaseFileName; }

    test::TempFolder dir_;
};

// The sum is held at the limit instead of wrapping: 2147483600 + 290 is 243 above INT_MAX, so
// INT_MAX is stored. INT_MAX + INT_MIN is -1 and fits, so extreme operands alone do not trigger
// the limit.
TEST_F(PrefsSaveTest, AnIncrementStopsAtTheEndsOfInt) {
    struct Case {
        int stored, delta, expected;
    };
    for (const Case& c : {Case{2147483600, 290, INT_MAX}, Case{-2147483600, -290, INT_MIN},
                          Case{100, -30, 70}, Case{INT_MAX, INT_MIN, -1}}) {
        ASSERT_TRUE(Prefs::Secure().SetInt("Coin", c.stored));
        EXPECT_EQ(Prefs::Secure().AddInt("Coin", c.delta), c.expected) << c.stored << c.delta;
        EXPECT_EQ(Prefs::Secure().GetInt("Coin"), c.expected);
    }
    EXPECT_EQ(Prefs::Secure().AddInt("Absent", 5, 10), 15) << "added to the default";
}

TEST_F(PrefsSaveTest, ATransactionCommitsAllOfItsWritesOrNone) {
    ASSERT_TRUE(Prefs::Secure().SetInt("Stage", 5));
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 100));
    // finish is tested last, so both writes have already succeeded when the body returns false and
    // there is something to roll back. With true, 100 + 290 gives 390.
    auto clear = [](bool finish) {
        return Prefs::Transaction([&] {
            return Prefs::Secure().AddInt("Coin", 290).has_value() &&
                   Prefs::Secure().SetInt("Stage", 6) && finish;
        });
    };
    EXPECT_FALSE(clear(false));
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Stage"), 5);
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 100);
    EXPECT_TRUE(clear(true));
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Stage"), 6);
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 390);
}

TEST_F(PrefsSaveTest, AFullDiskIsReportedAndTheStoredValuesStay) {
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 100));
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::Saved);
    FaultVfs::FailWrites(true);
    LogCapture log;
    EXPECT_FALSE(Prefs::Secure().AddInt("Coin", 50).has_value());
    EXPECT_FALSE(Prefs::Plain().SetInt("Toggle_Sound", 0));
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::WriteFailed);
    EXPECT_NE(Prefs::SaveProblem().find("could not be saved"), std::string::npos)
        << Prefs::SaveProblem();
    EXPECT_TRUE(log.Contains("Coin"));
    // Writes work again before the store is reopened, so the 100 read next is what the file holds,
    // without the 50 that failed.
    FaultVfs::FailWrites(false);
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 100);
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::Saved);
}

TEST_F(PrefsSaveTest, AReadOnlyFolderShowsTheStoredProgressAndSaysItIsNotSaved) {
    ASSERT_TRUE(Prefs::Secure().SetInt("Stage", 7));
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 300));
    ASSERT_TRUE(Prefs::Plain().SetInt("Toggle_Sound", 0));
    Prefs::Close();
    FaultVfs::RefuseWritableOpens(true);
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::CannotWrite);
    EXPECT_TRUE(log.Contains("in memory only"));
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 1), 7) << "the stored stage, not the default";
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 300);
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", 1), 0);
    EXPECT_EQ(Prefs::Secure().AddInt("Coin", 10), 310) << "play goes on in memory";
    FaultVfs::RefuseWritableOpens(false);
    // The 10 coins earned in memory end with the close: the file still says 300, not 310.
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 300);
}

TEST_F(PrefsSaveTest, ABrokenFileInAReadOnlyFolderPlaysFromDefaultsInMemory) {
    Prefs::Close();
    // A leftover write-ahead log could still supply pages of the old database, so it is removed
    // before the file is overwritten.
    fs::remove(DbFile().string() + "-wal");
    // The file keeps SQLite's 16-byte header string, its final NUL included because the length is
    // given, and nothing readable after it.
    std::ofstream(DbFile(), std::ios::trunc)
        << std::string("SQLite format 3\0", 16) << std::string(8192, '\x5a');
    FaultVfs::RefuseWritableOpens(true);
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::CannotWrite);
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 1), 1);
    EXPECT_EQ(Prefs::Secure().AddInt("Coin", 10), 10);
    FaultVfs::RefuseWritableOpens(false);
    Prefs::Close();
    // An unchanged size of 8208 bytes shows that no new database was started in its place.
    EXPECT_EQ(fs::file_size(DbFile()), 16u + 8192u) << "the file is left for a later run";
}

// The second copy of the game is a process of its own, as it would be.
TEST_F(PrefsSaveTest, ASecondProcessOnTheSameFolderReadsButDoesNotWrite) {
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 100));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::Open(dir_.Path());
        const bool readOnly = Prefs::CurrentSaveStatus() == Prefs::SaveStatus::OtherCopyRunning;
        const bool reads = Prefs::Secure().GetInt("Coin") == 100;
        // Must not reach the file: the parent later adds 5 and expects 105, where a stored 390
        // would give 395. The child reports through its exit code, since its own expectations
        // would not count in the parent, and _exit keeps it from running the rest of the test
        // program.
        Prefs::Secure().AddInt("Coin", 290);
        Prefs::Close();
        ::_exit(readOnly && reads ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second copy ran read-only on the stored values";
    EXPECT_EQ(Prefs::Secure().AddInt("Coin", 5), 105) << "the first copy's coins are intact";
}

// The copy that started second keeps trying the lock; once the first has gone it saves, with
// what it earned meanwhile added to what the first one stored.
TEST_F(PrefsSaveTest, ACopyThatStartedReadOnlySavesOnceTheOtherLetsGo) {
    ASSERT_TRUE(Prefs::Secure().SetInt("Coin", 500));
    ASSERT_TRUE(Prefs::Secure().SetString("TIMER_TAX_0", "2026/05/01 10:00:00"));
    // Lets go of the lock so that the other copy can take it.
    Prefs::Close();
    test::OtherCopy first(dir_.Path(), 40);
    ASSERT_TRUE(first.Holding());
    Prefs::Open(dir_.Path());
    ASSERT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::OtherCopyRunning);
    EXPECT_EQ(Prefs::Secure().AddInt("Coin", 160), 660) << "in memory while the other plays";
    EXPECT_TRUE(Prefs::Secure().DeleteKey("TIMER_TAX_0"));
    EXPECT_FALSE(Prefs::RetryLock()) << "still held";
    // Taken while the lock is still held, so that the later comparison covers the switch to
    // saving.
    const std::uint64_t generation = Prefs::Generation();
    first.Release();

    LogCapture log;
    // This save takes the lock and brings in what was done in memory. The coins go in as the 160
    // earned, not as the total of 660, which would wipe out the other copy's 40: 540 + 160 = 700.
    // The deleted timer stays deleted as well.
    ASSERT_TRUE(Prefs::Secure().SetInt("Stage", 2)) << "a save tries the lock first";
    EXPECT_EQ(Prefs::CurrentSaveStatus(), Prefs::SaveStatus::Saved);
    EXPECT_TRUE(Prefs::SaveProblem().empty()) << Prefs::SaveProblem();
    EXPECT_GT(Prefs::Generation(), generation) << "holders of values read again";
    EXPECT_TRUE(log.Contains("saving from now on"));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 700) << "500 + 40 of the other + 160 of this one";
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 700);
    EXPECT_EQ(Prefs::Secure().GetInt("Stage"), 2);
    EXPECT_FALSE(Prefs::Secure().HasKey("TIMER_TAX_0"));
}

TEST_F(PrefsSaveTest, AnEmptyDatabaseFileIsLoggedBeforeItStartsOver) {
    Prefs::Close();
    fs::remove(DbFile().string() + "-wal");
    // Opening with trunc and writing nothing leaves a file of 0 bytes. SQLite takes such a file
    // for a new database without an error, so the log entry is the only sign that progress was
    // lost.
    std::ofstream(DbFile(), std::ios::trunc);
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_TRUE(log.Contains("is empty (0 bytes)"));
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 1), 1);
}

// A bad page in the middle of a big table loses the rows on it, not the whole store.
TEST_F(PrefsSaveTest, ACorruptDatabaseKeepsTheRowsThatStillRead) {
    constexpr int kRows = 3000;
    ASSERT_TRUE(Prefs::Transaction([] {
        for (int i = 0; i < kRows; ++i)
            if (!Prefs::Plain().SetString("row" + std::to_string(100000 + i), std::string(60, 'v')))
                return false;
        return Prefs::Secure().SetInt("Coin", 4321) && Prefs::Plain().SetInt("Toggle_Sound", 0);
    }));
    // Closing the last connection moves the write-ahead log into the main file, so the damage
    // below hits the data that will be read.
    Prefs::Close();
    const auto size = fs::file_size(DbFile());
    ASSERT_GT(size, 40u * 4096u);
    {
        std::fstream file(DbFile(), std::ios::in | std::ios::out | std::ios::binary);
        // Rounds the middle down to a multiple of 4096, so that one whole block is hit: a file of
        // 101 blocks is damaged at block 50. Opening with in and out but no trunc keeps the rest
        // of the file.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        const std::string junk(4096, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_TRUE(log.Contains("salvaged"));
    int kept = 0;
    for (int i = 0; i < kRows; ++i)
        kept += Prefs::Plain().HasKey("row" + std::to_string(100000 + i)) ? 1 : 0;
    // At least 2701 of the 3000 rows must survive. The bound is loose because the number of rows
    // on the damaged page is not fixed.
    EXPECT_GT(kept, kRows * 9 / 10);
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 4321) << "tamper-checked rows keep their digests";
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", 1), 0) << "plain settings are salvaged too";
}

}  // namespace
}  // namespace sc
