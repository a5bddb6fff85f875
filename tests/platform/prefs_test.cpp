/*
 * Checks that the plain and the tamper-checked preference stores keep values exactly, reject
 * edited or mistyped entries, and recover from a lost key file, a broken database or a killed
 * writer; the last tests cover how the data and asset folders are chosen. Most tests write through
 * Prefs, close it, change the files directly with SQL or streams, then reopen and compare values
 * and log lines. Closing first matters, because the direct edits need the file to themselves and
 * the reopened store has to read what they left. Two parameterised suites run the same steps over
 * a table of edits and of broken files.
 */
#include "engine/platform/prefs.h"

#include <algorithm>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/platform/data_paths.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Runs SQL on the preference database through a connection of its own, as someone editing
// the file by hand would.
void EditDatabase(const fs::path& file, const std::string& sql) {
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the result is asserted, so a failing statement does not leave the file open. A failed ASSERT
    // returns only from this helper, not from the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the prepare
// fails, stmt stays null, the first step is not SQLITE_ROW and the result is empty. The table name
// is pasted into the SQL since SQLite cannot bind an identifier.
std::vector<std::string> StoredKeys(const fs::path& file, const std::string& table) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT key FROM " + table + " ORDER BY key";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    // Directory order is the file system's: sorted, a database comes before its "-wal".
    std::sort(out.begin(), out.end());
    return out;
}

// Fixture for the fault-free file layer, also the base of both parameterised suites. Some tests
// close the store themselves and end that way, so TearDown may call Close on a store that is
// already closed. The folder member is destroyed only after TearDown.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::Open(dir_.Path()); }
    void TearDown() override { Prefs::Close(); }
    void Reopen() {
        Prefs::Close();
        Prefs::Open(dir_.Path());
    }
    fs::path DbFile() const { return dir_.Path() / Prefs::kDatabaseFileName; }
    fs::path KeyFile() const { return dir_.Path() / Prefs::kKeyFileName; }

    test::TempFolder dir_;
};

TEST_F(PrefsTest, AbsentKeysGiveTheCallersDefaults) {
    for (Prefs* store : {&Prefs::Plain(), &Prefs::Secure()}) {
        EXPECT_EQ(store->GetInt("Stage", 1), 1);
        EXPECT_EQ(store->GetInt("Coin"), 0);
        EXPECT_FLOAT_EQ(store->GetFloat("Volume", 0.5f), 0.5f);
        EXPECT_EQ(store->GetString("Localization"), "");
        EXPECT_EQ(store->GetString("TIMER_TAX_0", "none"), "none");
        EXPECT_FALSE(store->HasKey("Stage"));
    }
}

TEST_F(PrefsTest, ValuesSurviveReopeningInBothStores) {
    // The length 3 is given because the literal would otherwise end at its embedded NUL and leave
    // just "a".
    const std::string withNul("a\0b", 3);
    for (Prefs* store : {&Prefs::Plain(), &Prefs::Secure()}) {
        EXPECT_TRUE(store->SetInt("max", INT_MAX));
        EXPECT_TRUE(store->SetInt("min", INT_MIN));
        // One third has no exact decimal form, and the smallest denormal and infinity are easily
        // lost in text conversion, so these show whether the stored form keeps all bits of a
        // float.
        EXPECT_TRUE(store->SetFloat("third", 1.0f / 3.0f));
        EXPECT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store->SetFloat("inf", std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString("utf8", "Traditional Chinese 繁體中文 Русский"));
        EXPECT_TRUE(store->SetString("nul", withNul));
        EXPECT_TRUE(store->SetInt("overwritten", 1));
        EXPECT_TRUE(store->SetInt("overwritten", 2));
    }
    Reopen();
    for (Prefs* store : {&Prefs::Plain(), &Prefs::Secure()}) {
        EXPECT_EQ(store->GetInt("max"), INT_MAX);
        EXPECT_EQ(store->GetInt("min"), INT_MIN);
        EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f) << "floats read back bit for bit";
        EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
        EXPECT_TRUE(std::isinf(store->GetFloat("inf")));
        // An empty string counts as a stored value: the key exists and the caller's default must
        // not replace it.
        EXPECT_TRUE(store->HasKey("empty"));
        EXPECT_EQ(store->GetString("empty", "default"), "");
        EXPECT_EQ(store->GetString("utf8"), "Traditional Chinese 繁體中文 Русский");
        EXPECT_EQ(store->GetString("nul"), withNul);
        EXPECT_EQ(store->GetInt("overwritten"), 2);
    }
}

TEST_F(PrefsTest, TheStoresAreSeparateAndDeleteOnlyTheirOwn) {
    Prefs::Plain().SetInt("Shared", 1);
    Prefs::Secure().SetInt("Shared", 2);
    Prefs::Plain().SetInt("Other", 3);
    EXPECT_EQ(Prefs::Plain().GetInt("Shared"), 1);
    EXPECT_EQ(Prefs::Secure().GetInt("Shared"), 2);

    EXPECT_TRUE(Prefs::Secure().DeleteKey("Shared"));
    EXPECT_FALSE(Prefs::Secure().HasKey("Shared"));
    EXPECT_TRUE(Prefs::Plain().HasKey("Shared"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(Prefs::Secure().DeleteKey("never written"));

    Prefs::Secure().SetInt("Coin", 5);
    EXPECT_TRUE(Prefs::Plain().DeleteAll());
    EXPECT_FALSE(Prefs::Plain().HasKey("Other"));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 5);
}

TEST_F(PrefsTest, AnotherTypeThanStoredReadsAsAbsentAndIsLoggedOnce) {
    Prefs::Plain().SetString("Toggle_Sound", "on");
    Prefs::Secure().SetFloat("Stage", 3.5f);
    LogCapture log;
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", 1), 1);
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", 1), 1);
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 1), 1);
    // A second read of the same key with yet another wrong type adds no log line: the once-only
    // rule goes by key, not by key and requested type.
    EXPECT_EQ(Prefs::Secure().GetString("Stage", "x"), "x");
    EXPECT_EQ(log.Count("'Toggle_Sound'"), 1);
    EXPECT_EQ(log.Count("'Stage'"), 1);
    EXPECT_EQ(Prefs::Secure().GetFloat("Stage"), 3.5f) << "the stored type still reads";
}

// One hand edit of the closed database. The name becomes the suffix of the test name, so it must
// be unique and made of letters, digits or underscores.
struct Tampering {
    const char* name;
    const char* sql;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Tampering& t, std::ostream* os) {
    *os << t.name;
}

class PrefsTamperTest : public PrefsTest, public ::testing::WithParamInterface<Tampering> {};

// Two entries are written and only Coin is edited, which shows that one bad row does not take its
// neighbour with it. The default 0 differs from the written 100, the edited 999999 and Stage's 40,
// so an accepted edit would show up as a wrong number.
TEST_P(PrefsTamperTest, AnEditedEntryReadsAsTheDefaultAndIsLoggedOnceWithItsKey) {
    Prefs::Secure().SetInt("Coin", 100);
    Prefs::Secure().SetInt("Stage", 40);
    Prefs::Close();
    EditDatabase(DbFile(), GetParam().sql);

    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_EQ(Prefs::Secure().GetInt("Coin", 0), 0);
    EXPECT_FALSE(Prefs::Secure().HasKey("Coin"));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin", 0), 0);
    EXPECT_EQ(log.Count("'Coin'"), 1);
    // 100 is the value that was written and 999 is found in the edited ones, so neither the old
    // nor the forged amount may appear in a log line.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("100"), std::string::npos) << "values stay out of the log";
        EXPECT_EQ(line.text.find("999"), std::string::npos) << "values stay out of the log";
    }
    EXPECT_EQ(Prefs::Secure().GetInt("Stage"), 40) << "other entries stay trusted";

    EXPECT_TRUE(Prefs::Secure().SetInt("Coin", 5));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 5) << "a new write is trusted again";
}

// DigestOfAnotherEntry gives Coin both the value 40 and the digest of Stage. That pair matches in
// its own row, so it can be rejected only if the check also depends on the key. The last case
// replaces the Coin row with one that has an empty digest.
INSTANTIATE_TEST_SUITE_P(
    Edits, PrefsTamperTest,
    ::testing::Values(
        Tampering{"Value", "UPDATE secure_prefs SET value = '999999' WHERE key = 'Coin'"},
        Tampering{"ValueAsNumber", "UPDATE secure_prefs SET value = 999999 WHERE key = 'Coin'"},
        Tampering{"Digest", "UPDATE secure_prefs SET digest = randomblob(32) WHERE key = 'Coin'"},
        Tampering{"ShortDigest", "UPDATE secure_prefs SET digest = x'00' WHERE key = 'Coin'"},
        Tampering{"DigestOfAnotherEntry",
                  "UPDATE secure_prefs SET value = (SELECT value FROM secure_prefs WHERE key = "
                  "'Stage'), digest = (SELECT digest FROM secure_prefs WHERE key = 'Stage') "
                  "WHERE key = 'Coin'"},
        Tampering{"Type", "UPDATE secure_prefs SET type = 3 WHERE key = 'Coin'"},
        Tampering{"UnknownType", "UPDATE secure_prefs SET type = 'int' WHERE key = 'Coin'"},
        Tampering{"CopiedFromThePlainStore",
                  "INSERT OR REPLACE INTO secure_prefs SELECT key, type, '999', x'' "
                  "FROM plain_prefs UNION SELECT 'Coin', 1, '999', x''"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, AnUnreadablePlainValueReadsAsAbsent) {
    Prefs::Plain().SetInt("Toggle_Vibrate", 0);
    Prefs::Close();
    // The default used below is 1, so a lenient parse that turned 'zero' into 0 would be noticed.
    EditDatabase(DbFile(), "UPDATE plain_prefs SET value = 'zero' WHERE key = 'Toggle_Vibrate'");
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Vibrate", 1), 1);
    EXPECT_EQ(log.Count("'Toggle_Vibrate'"), 1);
}

TEST_F(PrefsTest, KeysWithQuotesAndSemicolonsAreStoredVerbatim) {
    // Covers text that would end a SQL string, start a comment or act as a wildcard, besides the
    // empty key and a line break. Each key is also its own value, so an entry stored under the
    // wrong key gives a mismatch.
    const std::vector<std::string> keys = {"it's",       "a'; DROP TABLE secure_prefs; --",
                                           "\"quoted\"", "semi;colon",
                                           "1 OR 1=1",   "%_wild*",
                                           "",           "line\nbreak",
                                           "Toggle_{0}"};
    for (const auto& key : keys) {
        ASSERT_TRUE(Prefs::Secure().SetString(key, key));
        ASSERT_TRUE(Prefs::Plain().SetString(key, key));
    }
    Reopen();
    for (const auto& key : keys) {
        EXPECT_EQ(Prefs::Secure().GetString(key, "absent"), key);
        EXPECT_EQ(Prefs::Plain().GetString(key, "absent"), key);
    }
    // "it" is what would remain of "it's" if the quote had cut the key short.
    EXPECT_FALSE(Prefs::Secure().HasKey("it"));
    Prefs::Close();
    // SQLite's default text order and std::string both compare bytes, so the lists can be compared
    // directly. Equality also shows that no key was altered, merged or added, and that the DROP
    // TABLE text did not run.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(StoredKeys(DbFile(), "secure_prefs"), sorted);
    EXPECT_EQ(StoredKeys(DbFile(), "plain_prefs"), sorted);
}

TEST_F(PrefsTest, TheKeyFileIsPrivateAndKeptAcrossRuns) {
    Prefs::Secure().SetInt("Coin", 12);
    struct stat st {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 12);
}

TEST_F(PrefsTest, AKeyFileCanLiveElsewhere) {
    test::TempFolder keys;
    const fs::path keyFile = keys.Path() / "nested" / "install.key";
    Prefs::Close();
    // SetUp has already opened the store with the default key location. Removing that file first
    // lets the later check show that opening with another path does not create it again.
    fs::remove(KeyFile());
    Prefs::Open(dir_.Path(), keyFile);
    Prefs::Secure().SetInt("Coin", 3);
    EXPECT_TRUE(fs::exists(keyFile));
    EXPECT_FALSE(fs::exists(KeyFile()));
    Prefs::Close();
    Prefs::Open(dir_.Path(), keyFile);
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 3);
}

TEST_F(PrefsTest, LosingTheKeyFileMakesSecureEntriesAbsentButKeepsPlainOnes) {
    Prefs::Secure().SetInt("Coin", 300);
    Prefs::Secure().SetInt("Stage", 9);
    Prefs::Plain().SetInt("Toggle_Sound", 0);
    Prefs::Close();
    fs::remove(KeyFile());

    LogCapture log;
    Prefs::Open(dir_.Path());
    // Coin and Stage are the two entries that the log has to count; the plain one does not depend
    // on the key and keeps its 0.
    EXPECT_EQ(log.Count("key file"), 1);
    EXPECT_TRUE(log.Contains("2 tamper-checked entries"));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 0);
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 1), 1);
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", 1), 0);
    Prefs::Secure().SetInt("Coin", 1);
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 1) << "the new key is kept";
}

TEST_F(PrefsTest, ABrokenKeyFileIsReplaced) {
    Prefs::Secure().SetInt("Coin", 300);
    Prefs::Close();
    // Five bytes stand in place of the 32 of a proper key. Entries written under the old key then
    // read as absent, while those written under the replacement must survive another reopen.
    std::ofstream(KeyFile(), std::ios::trunc) << "short";
    LogCapture log;
    Prefs::Open(dir_.Path());
    EXPECT_TRUE(log.Contains("unusable"));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 0);
    Prefs::Secure().SetInt("Coin", 4);
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 4);
}

// One way to ruin a closed database. A plain function pointer is enough because the lambdas in the
// table capture nothing.
struct BrokenFile {
    const char* name;
    // Writes the broken database over the good one.
    void (*breakIt)(const fs::path& file);
};

void PrintTo(const BrokenFile& b, std::ostream* os) {
    *os << b.name;
}

class PrefsBrokenFileTest : public PrefsTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(PrefsBrokenFileTest, IsMovedAsideAndAFreshStoreWorks) {
    // The filler rows give the file pages behind the first one, which ScribbledPages overwrites.
    for (int i = 0; i < 400; ++i) Prefs::Plain().SetString("filler" + std::to_string(i), "xxxx");
    Prefs::Close();
    GetParam().breakIt(DbFile());

    LogCapture log;
    Prefs::Open(dir_.Path());
    const auto aside = FilesStartingWith(dir_.Path(), "prefs.sqlite3.broken-");
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(log.Contains("moved it to"));
    // The journal goes aside with the file; the log names the database file itself.
    const auto named = std::find_if(aside.begin(), aside.end(), [&log](const fs::path& p) {
        // The trailing space makes the match end with the file name. Without it, a log line naming
        // only the "-wal" file would also match the database, whose name is a prefix of it.
        return log.Contains(p.filename().string() + " ");
    });
    EXPECT_NE(named, aside.end());

    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 0);
    EXPECT_TRUE(Prefs::Secure().SetInt("Coin", 8));
    Reopen();
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 8);
    // The count must stay the same after the reopen: the fresh store is sound and must not be
    // moved aside in its turn.
    EXPECT_EQ(FilesStartingWith(dir_.Path(), "prefs.sqlite3.broken-").size(), aside.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBrokenFileTest,
    ::testing::Values(BrokenFile{"Text",
                                 [](const fs::path& f) {
                                     // A write-ahead log left beside the file could let SQLite
                                     // restore good pages over the text, so it goes first.
                                     // fs::remove does not fail if there is none.
                                     fs::remove(f.string() + "-wal");
                                     std::ofstream(f, std::ios::trunc)
                                         << "this is not a database\n";
                                 }},
                      BrokenFile{
                          "ScribbledPages",
                          [](const fs::path& f) {
                              // Keep the header, wreck the pages behind it.
                              std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
                              // Three pages of junk cover bytes 4096 to 16383. Opening with both
                              // in and out keeps the rest of the file instead of truncating it.
                              file.seekp(4096);
                              const std::string junk(3 * 4096, '\x5a');
                              file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                          }},
                      BrokenFile{"ForeignTables",
                                 [](const fs::path& f) {
                                     // The old file has to go, or CREATE TABLE would fail on the
                                     // existing table. The result is a valid database whose table
                                     // has the expected name but other columns.
                                     fs::remove(f);
                                     EditDatabase(f, "CREATE TABLE secure_prefs (k TEXT, v TEXT)");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, AnUnusableFolderFallsBackToMemoryAndKeepsRunning) {
    // A regular file stands where the folder should be, so nothing can be created beneath it.
    const fs::path notAFolder = dir_.Path() / "file";
    std::ofstream(notAFolder) << "x";
    Prefs::Close();
    LogCapture log;
    Prefs::Open(notAFolder);
    EXPECT_TRUE(log.Contains("in memory"));
    EXPECT_TRUE(Prefs::Secure().SetInt("Coin", 2));
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 2);
}

// A child writes in a loop and acknowledges each committed write through a pipe; it is
// killed mid-write. Everything it acknowledged must be there afterwards.
TEST_F(PrefsTest, AKilledWriterLosesNothingItHadCommitted) {
    // Closed before the fork because a SQLite connection must not be carried into a child process;
    // the child opens its own.
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Prefs::Open(dir_.Path());
        for (int i = 0;; ++i) {
            const bool ok = Prefs::Secure().SetInt("coin" + std::to_string(i), i * 7) &&
                            Prefs::Plain().SetString("name" + std::to_string(i), std::to_string(i));
            // The number is sent only after both writes have returned true, so each one received
            // vouches for a secure and a plain entry. A write as small as an int goes into a pipe
            // whole, so the kill cannot leave half a number.
            if (!ok || ::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // With the parent's write end closed, the child holds the only one left. Its death therefore
    // gives end-of-file, which ends the second read loop instead of blocking it.
    int last = -1;
    int value = 0;
    while (last < 300 && ::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::kill(child, SIGKILL);
    // Acknowledgements already in the pipe count as well.
    while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that stopped by itself after a failed write would have exited with code 1 and would
    // not count as signalled.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was still writing when it was killed";
    ASSERT_GE(last, 300);

    LogCapture log;
    Prefs::Open(dir_.Path());
    // Only acknowledged numbers are checked, since the kill may fall between the two writes of the
    // next round. For i = 300 the value must be 2100; the default -1 tells a missing entry from
    // the 0 stored for i = 0.
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(Prefs::Secure().GetInt("coin" + std::to_string(i), -1), i * 7) << i;
        ASSERT_EQ(Prefs::Plain().GetString("name" + std::to_string(i)), std::to_string(i)) << i;
    }
    // An interrupted writer is an ordinary case: reopening must neither replace the database nor
    // report rejected entries.
    EXPECT_FALSE(log.Contains("broken"));
    EXPECT_FALSE(log.Contains("tamper"));
}

TEST(DataPathsTest, TheDataFolderIsMadeOnDemandForTheOwnerOnly) {
    test::TempFolder root;
    // Two missing levels, so the parent folder has to be created too.
    const fs::path dir = root.Path() / "deeper" / "shieldclimb";
    DataPaths::SetDataDir(dir);
    EXPECT_EQ(DataPaths::DataDir(), dir);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The chosen folder is static state and would carry over into later tests, so it is cleared.
    DataPaths::SetDataDir({});
}

TEST(DataPathsTest, TheDefaultFollowsXdgDataHomeThenHome) {
    // The old value is copied into a string because the setenv calls below may invalidate the
    // pointer from getenv.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataPaths::DefaultDataDir(), fs::path("/xdg/data/shieldclimb"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored, so the result falls back to the home folder. The check
    // is skipped if HOME is unset or empty.
    const fs::path home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(DataPaths::DefaultDataDir(), home / ".local/share/shieldclimb");
    }
    // A variable that was unset is removed again rather than set to an empty string, which other
    // code could tell apart.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// The chosen folder wins over the build folder, and an empty path clears either setting. With both
// cleared the folder is searched for, so its spelling may differ and fs::equivalent compares the
// actual directory instead of the path text.
TEST(DataPathsTest, AssetsComeFromTheChosenFolderElseTheBuildTree) {
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
    EXPECT_EQ(DataPaths::AssetsDir(), fs::path(SHIELDCLIMB_BUILD_ASSETS));
    DataPaths::SetAssetsDir("/chosen/assets");
    EXPECT_EQ(DataPaths::AssetsDir(), fs::path("/chosen/assets"));
    DataPaths::SetAssetsDir({});
    EXPECT_EQ(DataPaths::AssetsDir(), fs::path(SHIELDCLIMB_BUILD_ASSETS));
    DataPaths::SetBuildAssetsDir({});
    EXPECT_TRUE(fs::equivalent(DataPaths::AssetsDir(), SHIELDCLIMB_BUILD_ASSETS))
        << "test programs find the build tree's assets from where they run";
}

}  // namespace
}  // namespace sc
