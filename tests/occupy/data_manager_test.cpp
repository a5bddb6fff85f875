/*
 * Checks which copy of the occupy tables DataManager ends up using: sheets pulled from a server,
 * the copy kept from an earlier good pull, or the shipped ones. A test sets the online switch and
 * address, steps the engine so that the pull starts, then reads the tax of the first castle, whose
 * value tells the copies apart: 120 is shipped, other numbers are served. A local HTTP server
 * plays the online side. A pull is taken whole or not at all, and a failed one falls back with its
 * reason in the log.
 */
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "local_http_server.h"
#include "occupy/occupy_sheet_fetcher.h"
#include "occupy_fixture.h"
#include "tests/support/case_names.h"

namespace sc {

namespace {

// The shipped "Occupy Data" with the first castle's tax changed, so a test can tell which
// copy was read.
std::string OccupyWithTax(int tax) {
    std::string csv = ReadShippedSheet("Occupy Data");
    // Finds the line after the header and swaps it whole, leaving the header and the other
    // castles' rows alone. The shipped row has 120 where tax goes, so a test should pass some
    // other number.
    const std::size_t row = csv.find('\n') + 1;
    const std::size_t end = csv.find('\n', row);
    csv.replace(row, end - row, "1,100,5," + std::to_string(tax) + ",30,12");
    return csv;
}

class DataManagerTest : public OccupyFixture {
  protected:
    // The fields are set after the component is added but before a frame runs. That is early
    // enough, because the pull starts on the first Step and not in AddComponent.
    DataManager& MakeData(bool online, const std::string& url = {}) {
        auto& data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        data.m_bDebugOnlineSheet = online;
        data.m_strOnlineSheetUrl = url;
        return data;
    }
    static std::map<std::string, std::string> ServedSheets() {
        std::map<std::string, std::string> bodies;
        for (const std::string& sheet : OccupyTables::SheetNames()) {
            // The keys must match the path that the fetcher requests, so they are cut from its own
            // URL: the host is dropped and "/sheets/Occupy%20Data.csv" stays, with the space
            // already encoded.
            const std::string url = OccupySheetFetcher::SheetUrl("http://h/sheets", sheet);
            bodies[url.substr(url.find("/sheets"))] = ReadShipped(sheet);
        }
        return bodies;
    }
    static std::map<std::string, std::string> ServedWithOccupy(const std::string& occupyCsv) {
        auto bodies = ServedSheets();
        bodies["/sheets/Occupy%20Data.csv"] = occupyCsv;
        return bodies;
    }
    // A fallback logs the failure and then the same two lines as a normal read, so a caller also
    // learns that the tables were read in the end.
    void ExpectFallbackLines(const LogCapture& log) {
        EXPECT_TRUE(log.Contains("Failed to Pull data. Use Cached data"));
        EXPECT_TRUE(log.Contains("Trying To Pull Data"));
        EXPECT_TRUE(log.Contains("Pull data is successful"));
    }
};

TEST_F(DataManagerTest, OfflineReadsTheShippedSheetsOnTheFirstFrame) {
    LogCapture log;
    DataManager& data = MakeData(false);
    EXPECT_FALSE(data.IsPulled());
    // Before the first frame the list exists but is empty, so callers must ask IsPulled and not
    // test the pointer.
    EXPECT_TRUE(data.OccupyDOBs()->empty());
    Step();
    ASSERT_TRUE(data.IsPulled());
    EXPECT_TRUE(log.Contains("Trying To Pull Data"));
    EXPECT_TRUE(log.Contains("Pull data is successful"));
    EXPECT_FALSE(log.Contains("Failed to Pull data"));
    ASSERT_EQ(data.CastleDOBs()->size(), 4u);
    EXPECT_EQ((*data.OccupyDOBs())[0].Tax_iDefault, 120);
    EXPECT_EQ((*data.CastleDOBs())[1][0].Price_iCastle, 250);
    // Row l must hold level l, counted from 0, so that a level can serve directly as the index
    // into its castle's table.
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t l = 0; l < (*data.CastleDOBs())[c].size(); ++l)
            EXPECT_EQ((*data.CastleDOBs())[c][l].Level, static_cast<int>(l));
}

TEST_F(DataManagerTest, PullDataRunsOncePerLifetime) {
    DataManager& data = MakeData(false);
    Step();
    // The raw pointer shows whether the list was replaced. The size check below would catch a
    // second read that added its rows to the first.
    const auto* list = data.OccupyDOBs().get();
    data.PullData();
    EXPECT_EQ(data.OccupyDOBs().get(), list);
    EXPECT_EQ(data.CastleDOBs()->size(), 4u);
}

TEST_F(DataManagerTest, OnlineWithoutAnAddressUsesTheCachedData) {
    LogCapture log;
    DataManager& data = MakeData(true);
    // One frame is enough here: without an address there is nothing to fetch, so no wait for the
    // worker thread is needed.
    Step();
    EXPECT_TRUE(data.IsPulled());
    ExpectFallbackLines(log);
    EXPECT_TRUE(log.Contains("no address is set"));
}

struct BadUrl {
    const char* what;
    const char* url;
};

class DataManagerBadUrl : public DataManagerTest, public ::testing::WithParamInterface<BadUrl> {};

TEST_P(DataManagerBadUrl, FallsBackToTheCachedData) {
    LogCapture log;
    // The wait is bounded, and a pull that never ends fails at the ASSERT instead of hanging the
    // run.
    DataManager& data = MakeData(true, GetParam().url);
    ASSERT_TRUE(StepUntilPulled(data)) << GetParam().what;
    ExpectFallbackLines(log);
    EXPECT_EQ((*data.OccupyDOBs())[0].Tax_iDefault, 120);
    // There was no earlier good pull, so a failed one must not leave a cache folder behind for the
    // next start to read.
    EXPECT_FALSE(std::filesystem::exists(data.CachedDir()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataManagerBadUrl,
                         ::testing::Values(BadUrl{"nothing listens", "http://127.0.0.1:1/sheets"},
                                           BadUrl{"no such host", "http://occupy.invalid/sheets"},
                                           BadUrl{"a local file", "file:///etc"},
                                           BadUrl{"not an address", "sheets please"},
                                           BadUrl{"a space inside", "http://127.0.0.1:1/a b"}),
                         [](const ::testing::TestParamInfo<BadUrl>& info) {
                             const auto& p = info.param;
                             // The descriptions contain spaces, which GoogleTest does not accept
                             // in test names, so CaseName turns them into valid ones.
                             return std::string(test::CaseName(p.what));
                         });

TEST_F(DataManagerTest, TheAddressComesFromThePlainSetting) {
    LocalHttpServer server(ServedWithOccupy(OccupyWithTax(777)));
    // MakeData gets no address below, so the one in the plain store is used. It has to be stored
    // before the first frame starts the pull.
    Prefs::Plain().SetString(DataManager::kOnlineUrlKey, server.BaseUrl());
    DataManager& data = MakeData(true);
    ASSERT_TRUE(StepUntilPulled(data));
    EXPECT_EQ((*data.OccupyDOBs())[0].Tax_iDefault, 777);
}

TEST_F(DataManagerTest, AGoodPullIsUsedAndKeptAsTheCachedCopy) {
    LogCapture log;
    LocalHttpServer server(ServedWithOccupy(OccupyWithTax(150)));
    DataManager& data = MakeData(true, server.BaseUrl());
    ASSERT_TRUE(StepUntilPulled(data));
    EXPECT_FALSE(log.Contains("Failed to Pull data"));
    EXPECT_EQ((*data.OccupyDOBs())[0].Tax_iDefault, 150);
    // One request for the occupy sheet and one for each of the four castle sheets, so nothing is
    // fetched twice.
    EXPECT_EQ(server.Requests(), 5);

    // The next run, offline, reads the kept copy.
    Destroy(&data.GetGameObject());
    // Lets the destroyed manager go before its successor is made, so the two do not overlap.
    Step();
    DataManager& next = MakeData(false);
    Step();
    ASSERT_TRUE(next.IsPulled());
    // The server still runs, but this manager is offline, so 150 can come only from the copy on
    // disk; the shipped sheet would give 120.
    EXPECT_EQ((*next.OccupyDOBs())[0].Tax_iDefault, 150);
}

struct BadPull {
    const char* what;
    // Held as a std::string because several cases build their text at run time; a pointer into
    // such a temporary would dangle.
    std::string occupyCsv;
    const char* expected;
};

// Keeps the line ends, and counts the header as a line. The text must contain at least that many
// line ends, as a failed find would wrap end round to 0.
std::string FirstLines(const std::string& csv, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) end = csv.find('\n', end) + 1;
    return csv.substr(0, end);
}

class DataManagerBadPull : public DataManagerTest, public ::testing::WithParamInterface<BadPull> {};

TEST_P(DataManagerBadPull, KeepsTheCachedCopy) {
    // A good pull first, so there is a cached copy that differs from the shipped one.
    {
        LocalHttpServer good(ServedWithOccupy(OccupyWithTax(150)));
        DataManager& first = MakeData(true, good.BaseUrl());
        ASSERT_TRUE(StepUntilPulled(first));
        Destroy(&first.GetGameObject());
        Step();
    }
    // Created after the good pull, so its success lines cannot satisfy the checks on the bad one.
    LogCapture log;
    LocalHttpServer bad(ServedWithOccupy(GetParam().occupyCsv));
    DataManager& data = MakeData(true, bad.BaseUrl());
    ASSERT_TRUE(StepUntilPulled(data));
    ExpectFallbackLines(log);
    EXPECT_TRUE(log.Contains(GetParam().expected)) << GetParam().what;
    // 150 rather than 120 shows that the cached copy took over and the shipped one was not read.
    EXPECT_EQ((*data.OccupyDOBs())[0].Tax_iDefault, 150) << GetParam().what;
}

// Each case fails a different check: a missing column, a cell that is no number, a header with two
// rows for four castles, and a body of 409,600 characters. The expected text makes sure that it
// failed for that reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataManagerBadPull,
    ::testing::Values(BadPull{"an error page", "<html><body>Sign in</body></html>", "is missing"},
                      BadPull{"a bad cell", OccupyWithTax(150) + "9,1x,8,960,200,85\n",
                              "\"1x\" is not a whole number"},
                      BadPull{"too few rows", FirstLines(ReadShippedSheet("Occupy Data"), 3),
                              "needs at least one per castle"},
                      BadPull{"oversized", std::string(400 * 1024, 'x'), "larger than"}),
    [](const ::testing::TestParamInfo<BadPull>& info) {
        const auto& p = info.param;
        return std::string(test::CaseName(p.what));
    });

TEST_F(DataManagerTest, AMissingOnlineSheetKeepsTheCachedCopy) {
    LogCapture log;
    auto bodies = ServedSheets();
    // The other four sheets are still served intact. One missing sheet must reject the whole pull,
    // or tables from different sources could be mixed.
    bodies.erase("/sheets/Castle%20Data_02.csv");
    LocalHttpServer server(bodies);
    DataManager& data = MakeData(true, server.BaseUrl());
    ASSERT_TRUE(StepUntilPulled(data));
    ExpectFallbackLines(log);
    EXPECT_TRUE(log.Contains("\"Castle Data_02\""));
}

TEST_F(DataManagerTest, ABrokenCachedCopyGivesWayToTheShippedOne) {
    std::filesystem::create_directories(dataDir / "tables");
    for (const std::string& sheet : OccupyTables::SheetNames())
        std::ofstream(dataDir / "tables" / (sheet + ".csv")) << ReadShipped(sheet);
    // Overwrites one of the sheets just written with one that lacks a column. The other cached
    // sheets stay good, so this also shows what a single bad sheet does to the cached set.
    std::ofstream(dataDir / "tables" / "Castle Data_03.csv") << "Level,Price_iCastle\n0,1\n";
    LogCapture log;
    DataManager& data = MakeData(false);
    Step();
    ASSERT_TRUE(data.IsPulled());
    EXPECT_TRUE(log.Contains("column \"PopReward_iCastle\" is missing"));
    EXPECT_TRUE(log.Contains("reading the shipped one"));
    // The shipped sheet has 11 rows, levels 0 to 10, while the broken one has a single row.
    EXPECT_EQ((*data.CastleDOBs())[3].size(), 11u);
}

TEST_F(DataManagerTest, NoUsableCopyLeavesTheTablesUnreadAndSaysWhere) {
    // Both places that shipped sheets are looked for now point to a folder that does not exist,
    // and the new data folder holds no cached copy.
    DataPaths::SetBuildAssetsDir(dataDir / "no_assets");
    DataPaths::SetAssetsDir(dataDir / "no_assets");
    LogCapture log;
    DataManager& data = MakeData(false);
    Step();
    // The manager stays unpulled with an empty list, not a null one, so code that asks IsPulled
    // can tell this state from a finished read.
    EXPECT_FALSE(data.IsPulled());
    EXPECT_TRUE(data.OccupyDOBs()->empty());
    EXPECT_TRUE(log.Contains("no usable copy of the occupy tables"));
    DataPaths::SetAssetsDir({});
}

}  // namespace

}  // namespace sc
