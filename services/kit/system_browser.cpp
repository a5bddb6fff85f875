#include "services/kit/system_browser.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/url_launcher.h"

namespace sc {

namespace {
bool g_launch = true;
std::string g_last;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}
}  // namespace

bool SystemBrowser::IsOpenableUrl(const std::string& url) {
    const bool http = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    if (!http || url.size() > 2048) return false;
    const std::size_t hostStart = url.find("//") + 2;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool SystemBrowser::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        // The address comes from a message: a newline in it must not forge a log line.
        Log::Warn("Refused to open '{}': only http and https addresses are opened",
                  LogText::Printable(url));
        return false;
    }
    g_last = url;
    if (!g_launch) {
        Log::Info("Browser (not started in this run) would open {}", url);
        return true;
    }
    if (!UrlLauncher::Launch(url)) {
        Log::Warn("Could not start the system browser for {}", url);
        return false;
    }
    return true;
}

void SystemBrowser::SetLaunchEnabled(bool enabled) {
    g_launch = enabled;
}

const std::string& SystemBrowser::LastOpened() {
    return g_last;
}

}  // namespace sc
