#pragma once

#include <string>

namespace sc {

// Opens web addresses in the system browser. Only http and https addresses are accepted, and
// the browser is started directly (no shell), so an address cannot run anything else. An
// address with a direction override in it (which shows its text in another order than it
// is read) is refused; one with an international host is logged with the host's ASCII form.
// At most one browser opens every kSecondsBetweenOpens: a flood of messages opens one.
class SystemBrowser {
  public:
    static constexpr double kSecondsBetweenOpens = 5.0;

    static bool IsOpenableUrl(const std::string& url);
    // Returns false (and logs) when the address is refused or the browser cannot be started.
    static bool Open(const std::string& url);
    // Headless runs and tests record instead of starting a browser.
    static void SetLaunchEnabled(bool enabled);
    static const std::string& LastOpened();
    // Forgets when the browser last opened (a test's fresh start).
    static void ResetPace();
};

}  // namespace sc
