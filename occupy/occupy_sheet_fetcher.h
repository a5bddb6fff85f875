#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace sc {

// Fetches the five occupy sheets over HTTP(S) on a worker thread, so the game keeps running
// while it waits. Only http and https addresses are followed (also on redirects), TLS peers
// are verified, and every sheet is size- and time-limited. The texts it returns are
// untrusted: the caller checks them like any other copy.
class OccupySheetFetcher {
  public:
    struct Result {
        bool ok = false;
        std::vector<std::string> texts;    // in OccupyTables::SheetNames() order
        std::vector<std::string> sources;  // how the log names each sheet
        std::string error;
    };

    static constexpr long kConnectTimeoutSeconds = 5;
    static constexpr long kSheetTimeoutSeconds = 10;

    explicit OccupySheetFetcher(std::string baseUrl);
    // Stops a fetch still running and waits for its thread.
    ~OccupySheetFetcher();
    OccupySheetFetcher(const OccupySheetFetcher&) = delete;
    OccupySheetFetcher& operator=(const OccupySheetFetcher&) = delete;

    bool Done() const;
    // Once Done(); a second call returns an empty failed result.
    Result Take();

    // "<base>/<sheet>.csv" with the sheet name percent-encoded.
    static std::string SheetUrl(const std::string& baseUrl, const std::string& sheet);
    static bool IsAllowedUrl(const std::string& url);

  private:
    static Result FetchAll(std::string baseUrl, std::shared_ptr<std::atomic<bool>> cancel);

    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::future<Result> m_future;
};

}  // namespace sc
