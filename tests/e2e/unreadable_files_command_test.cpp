#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/binary_run.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;

// Well above a headless boot even under the sanitizers; a read that waits on a pipe or
// pulls /dev/zero into memory never ends by itself.
constexpr double kTimeLimitSeconds = 30.0;

enum class Stand { Pipe, ZeroLink };

struct UnreadableFile {
    const char* label;
    const char* where;  // "assets" or "data": the folder the file is in
    const char* file;   // inside it
    std::vector<std::string> command;
};

// Every file the game reads at boot, and the commands that read it.
const UnreadableFile kFiles[] = {
    {"localization", "assets", "localization/localization.csv", {"sim", "--max-seconds", "1"}},
    {"shipped_table", "assets", "tables/Occupy Data.csv", {"occupy", "status"}},
    {"shipped_table_sim", "assets", "tables/Castle Data_00.csv", {"sim", "--max-seconds", "1"}},
    {"bundle", "assets", "bundles/stage_normal.zip", {"stage-info", "13"}},
    {"cached_table", "data", "tables/Occupy Data.csv", {"occupy", "status"}},
    {"prefs", "data", "prefs.sqlite3", {"sim", "--max-seconds", "1"}},
    {"prefs_status", "data", "prefs.sqlite3", {"occupy", "status"}},
    {"prefs_log", "data", "prefs.sqlite3-wal", {"sim", "--max-seconds", "1"}},
    {"prefs_log_status", "data", "prefs.sqlite3-wal", {"occupy", "status"}},
    {"prefs_key", "data", "prefs.key", {"sim", "--max-seconds", "1"}},
    {"analytics", "data", "analytics.sqlite3", {"sim", "--max-seconds", "1"}},
    {"level_file", "data", "Stage_pipe.txt", {"levels", "check", "--file", "{file}"}},
    {"record", "data", "run.txt", {"sim", "--input", "{file}"}},
};

void MakeDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class UnreadableFilesTest : public ::testing::TestWithParam<Stand> {
  protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("sc_unreadable_" + std::to_string(::getpid()) + "_" +
                                            (GetParam() == Stand::Pipe ? "pipe" : "zero"));
        fs::remove_all(base);
    }
    void TearDown() override { fs::remove_all(base); }

    // A fresh assets copy and data folder with `file` replaced by a pipe or a /dev/zero link.
    fs::path Prepare(const UnreadableFile& bad) {
        const fs::path run = base / bad.label;
        fs::create_directories(run / "data");
        fs::copy(SHIELDCLIMB_BUILD_ASSETS, run / "assets", fs::copy_options::recursive);
        // The cached copy of the tables, when there is one, is read in place of the shipped.
        if (std::string(bad.file).rfind("tables/", 0) == 0 && std::string(bad.where) == "data")
            fs::copy(run / "assets" / "tables", run / "data" / "tables",
                     fs::copy_options::recursive);
        const fs::path target = run / bad.where / bad.file;
        // A log beside a real database: the database is there to be read.
        if (target.string().ends_with("-wal")) MakeDatabase(run / "data" / "prefs.sqlite3");
        fs::remove(target);
        if (GetParam() == Stand::Pipe)
            EXPECT_EQ(::mkfifo(target.c_str(), 0600), 0) << target;
        else
            fs::create_symlink("/dev/zero", target);
        return run;
    }
    fs::path base;
};

TEST_P(UnreadableFilesTest, APipeOrAnEndlessDeviceInPlaceOfAFileNeverHangsACommand) {
    for (const UnreadableFile& bad : kFiles) {
        SCOPED_TRACE(bad.label);
        const fs::path run = Prepare(bad);
        const fs::path file = run / bad.where / bad.file;
        std::vector<std::string> arguments = {"--data-dir", (run / "data").string(), "--assets-dir",
                                              (run / "assets").string()};
        for (const std::string& part : bad.command)
            arguments.push_back(part == "{file}" ? file.string() : part);
        const BinaryRun result =
            test::RunGameBinary(SHIELDCLIMB_BINARY, arguments, {}, kTimeLimitSeconds);
        EXPECT_FALSE(result.timedOut) << "still running after " << kTimeLimitSeconds << " s";
        EXPECT_NE(result.signal, SIGKILL);
        EXPECT_NE(result.All().find(bad.file), std::string::npos)
            << "the log names the file: " << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Stands, UnreadableFilesTest,
                         ::testing::Values(Stand::Pipe, Stand::ZeroLink),
                         [](const ::testing::TestParamInfo<Stand>& info) {
                             return info.param == Stand::Pipe ? "Pipe" : "ZeroLink";
                         });

}  // namespace
}  // namespace sc
