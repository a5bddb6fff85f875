/*
 * Checks a web address, holds back opens that come too close together and hands the rest to the
 * platform's launcher. Open works in a fixed order: the address rules, then the pace, and only
 * then are the time and address recorded, so a refused address changes neither. The launch switch,
 * last address and last time are shared by the whole process and have no lock. The log helpers run
 * on addresses that passed IsOpenableUrl, because HostOf relies on the "//" being there.
 */
#include "services/kit/system_browser.h"

#include <cctype>
#include <chrono>
#include <optional>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/url_launcher.h"
#include "services/kit/punycode.h"

namespace sc {

namespace {
bool g_launch = true;
std::string g_last;
// Empty until an open is recorded, so the first one never waits. A steady clock keeps the pace
// right when the system time is changed.
std::optional<std::chrono::steady_clock::time_point> g_lastOpenedAt;

// U+202A-U+202E (embeddings and overrides) and U+2066-U+2069 (isolates), in UTF-8.
bool HasDirectionControl(const std::string& url) {
    // Written as i + 2 < size() because size() - 2 would wrap around for strings shorter than two
    // bytes.
    for (std::size_t i = 0; i + 2 < url.size(); ++i) {
        if (static_cast<unsigned char>(url[i]) != 0xe2) continue;
        const auto second = static_cast<unsigned char>(url[i + 1]);
        const auto third = static_cast<unsigned char>(url[i + 2]);
        if ((second == 0x80 && third >= 0xaa && third <= 0xae) ||
            (second == 0x81 && third >= 0xa6 && third <= 0xa9))
            return true;
    }
    return false;
}

// The host of an http(s) address: between "//" and the first '/', '?', '#' or ':' after it,
// without a "user@" part.
std::string HostOf(const std::string& url) {
    // Without "//" find gives npos and the sum wraps to 1, so callers pass only checked addresses.
    const std::size_t start = url.find("//") + 2;
    std::string host = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) host.resize(colon);
    return host;
}

bool HasNonAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

// The log line's name of the address: an international host also in its ASCII form.
std::string Shown(const std::string& url) {
    const std::string host = HostOf(url);
    if (!HasNonAscii(host)) return LogText::Printable(url);
    const std::optional<std::string> ascii = Punycode::HostToAscii(host);
    return fmt::format("{} (host {})", LogText::Printable(url),
                       ascii ? *ascii : std::string("not valid UTF-8"));
}

// Only text is folded to lower case, so prefix must be given in lower case.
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
    return !HasDirectionControl(url);
}

bool SystemBrowser::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        // The address comes from a message: a newline in it must not forge a log line.
        Log::Warn(
            "Refused to open '{}': only http and https addresses without spaces, "
            "control or direction characters are opened",
            LogText::Printable(url));
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    // The wait counts from the last recorded open, and a refusal does not extend it: after an open
    // at 0 s, one at 3 s is refused and one at 5 s goes through.
    if (g_lastOpenedAt &&
        std::chrono::duration<double>(now - *g_lastOpenedAt).count() < kSecondsBetweenOpens) {
        Log::Warn("Not opening {}: the browser opened less than {:.0f} s ago", Shown(url),
                  kSecondsBetweenOpens);
        return false;
    }
    // Recorded before the launch is tried, so a failed start also holds back the next open.
    g_lastOpenedAt = now;
    g_last = url;
    if (!g_launch) {
        Log::Info("Browser (not started in this run) would open {}", Shown(url));
        return true;
    }
    Log::Info("Opening {} in the system browser", Shown(url));
    if (!UrlLauncher::Launch(url)) {
        Log::Warn("Could not start the system browser for {}", Shown(url));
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

void SystemBrowser::ResetPace() {
    g_lastOpenedAt.reset();
}

}  // namespace sc
