#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace sc {

// One HTTP(S) GET, blocking, for a worker thread. Only http and https are followed (also on
// redirects), TLS peers are verified, and the body is size- and time-limited.
class HttpDownload {
  public:
    struct Limits {
        long connectTimeoutSeconds = 5;
        long totalTimeoutSeconds = 10;
        std::size_t maxBytes = 1 << 20;
    };
    struct Result {
        bool ok = false;
        bool tooLarge = false;
        std::string body;
        std::string error;
    };

    // Loads what transfers need, on the thread that will start them (the desktop opens
    // libcurl only the first time a transfer is asked for: most runs never make one).
    static void Prepare();
    // `cancel` set from another thread stops the transfer.
    static Result Get(const std::string& url, const Limits& limits,
                      const std::atomic<bool>& cancel);
};

}  // namespace sc
