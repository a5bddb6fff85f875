#pragma once

#include <string>

namespace sc {

// Opens web addresses in the system browser. Only http and https addresses are accepted, and
// the browser is started directly (no shell), so an address cannot run anything else.
class SystemBrowser {
  public:
    static bool IsOpenableUrl(const std::string& url);
    // Returns false (and logs) when the address is refused or the browser cannot be started.
    static bool Open(const std::string& url);
    // Headless runs and tests record instead of starting a browser.
    static void SetLaunchEnabled(bool enabled);
    static const std::string& LastOpened();
};

}  // namespace sc
