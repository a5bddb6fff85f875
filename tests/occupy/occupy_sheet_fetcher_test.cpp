/*
 * Drives the sheet fetcher against a local HTTP server, a port with no server, an address that is
 * not HTTP and a peer that stays silent. No test makes a start call: constructing the fetcher is
 * enough, after which the test thread polls Done and collects the single result with Take. Success
 * is judged by texts and sources standing at the same index as their sheet name, failure by the
 * error text or by the missing texts.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "local_http_server.h"
#include "occupy/occupy_sheet_fetcher.h"
#include "occupy/occupy_tables.h"

namespace sc {
namespace {

// Each sheet's body names the sheet, so a test can tell that every text is in its place.
std::map<std::string, std::string> SheetsNamingThemselves() {
    std::map<std::string, std::string> bodies;
    for (const std::string& sheet : OccupyTables::SheetNames()) {
        const std::string url = OccupySheetFetcher::SheetUrl("http://h/sheets", sheet);
        bodies[url.substr(url.find("/sheets"))] = "Level\n" + sheet + "\n";
    }
    return bodies;
}

// Waits for the worker the way the game does: by asking every frame.
OccupySheetFetcher::Result PollUntilDone(OccupySheetFetcher& fetcher) {
    while (!fetcher.Done()) std::this_thread::yield();
    return fetcher.Take();
}

TEST(OccupySheetFetcher, SheetAddressesArePercentEncoded) {
    EXPECT_EQ(OccupySheetFetcher::SheetUrl("https://x.test/t", "Occupy Data"),
              "https://x.test/t/Occupy%20Data.csv");
    // A slash at the end of the base must not be doubled, and the underscore stays as it is while
    // the space is encoded.
    EXPECT_EQ(OccupySheetFetcher::SheetUrl("https://x.test/t/", "Castle Data_01"),
              "https://x.test/t/Castle%20Data_01.csv");
    EXPECT_TRUE(OccupySheetFetcher::IsAllowedUrl("HTTPS://x.test/t"));
    EXPECT_FALSE(OccupySheetFetcher::IsAllowedUrl("ftp://x.test/t"));
    // The scheme is fine here; the trailing newline alone must be enough to refuse the address.
    EXPECT_FALSE(OccupySheetFetcher::IsAllowedUrl("https://x.test/t\n"));
}

TEST(OccupySheetFetcher, TheWorkerHandsEverySheetToThePollingThreadInOrder) {
    LocalHttpServer server(SheetsNamingThemselves());
    OccupySheetFetcher fetcher(server.BaseUrl());
    const OccupySheetFetcher::Result result = PollUntilDone(fetcher);
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<std::string> sheets = OccupyTables::SheetNames();
    ASSERT_EQ(result.texts.size(), sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(result.texts[i], "Level\n" + sheets[i] + "\n");
        EXPECT_EQ(result.sources[i], "online \"" + sheets[i] + "\"");
    }
    // One request per sheet, so fetching a sheet twice fails here even when the texts are right.
    EXPECT_EQ(server.Requests(), static_cast<int>(sheets.size()));
    EXPECT_FALSE(fetcher.Take().ok) << "a result is handed over once";
}

TEST(OccupySheetFetcher, AFailedPullNamesTheSheetAndNotTheAddress) {
    // Nothing is expected to listen on loopback port 1, so the pull fails without leaving the
    // machine. The query holds a marker word that must not turn up in the error.
    OccupySheetFetcher fetcher("http://127.0.0.1:1/sheets?token=secret");
    const OccupySheetFetcher::Result result = PollUntilDone(fetcher);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("\"Occupy Data\""), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("secret"), std::string::npos) << result.error;
}

TEST(OccupySheetFetcher, AnAddressThatIsNotHttpIsRefusedOnTheWorker) {
    OccupySheetFetcher fetcher("file:///etc");
    const OccupySheetFetcher::Result result = PollUntilDone(fetcher);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.texts.empty());
}

// A peer that takes the connection and never answers: the fetch is still waiting when the
// fetcher goes away, and its destructor stops and joins the worker.
TEST(OccupySheetFetcher, LeavingDuringAFetchStopsTheWorker) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nobody calls accept, but the kernel completes connections into the backlog, so the client
    // connects and then waits for a reply.
    ASSERT_EQ(::listen(fd, 8), 0);
    // The port was left at zero for bind, which makes the kernel pick a free one; getsockname
    // reads it back for the URL.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    {
        // The inner scope destroys the fetcher while the socket is still open. Closing the socket
        // first would end the wait by itself and prove nothing about the destructor.
        OccupySheetFetcher fetcher("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) +
                                   "/sheets");
        EXPECT_FALSE(fetcher.Done());
    }
    ::close(fd);
}

}  // namespace
}  // namespace sc
