/*
 * Downloads the sheets one after another on a background task that starts in the constructor. The
 * owner polls Done() and then calls Take() once, which moves the result out and leaves the future
 * invalid. The worker touches no member: it has its own copy of the address and shares only the
 * cancel flag, which the destructor raises before it waits.
 */
#include "occupy/occupy_sheet_fetcher.h"

#include <cctype>
#include <chrono>

#include <fmt/format.h>

#include "engine/platform/background_work.h"
#include "engine/platform/http_download.h"
#include "occupy/occupy_table_reader.h"
#include "occupy/occupy_tables.h"

namespace sc {

namespace {

// rfind with position 0 can match only at the start, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

OccupySheetFetcher::OccupySheetFetcher(std::string baseUrl)
    : m_cancel(std::make_shared<std::atomic<bool>>(false)) {
    HttpDownload::Prepare();  // on the calling thread, before the worker needs it
    m_future = BackgroundWork::Async(
        [url = std::move(baseUrl), cancel = m_cancel] { return FetchAll(url, cancel); });
}

OccupySheetFetcher::~OccupySheetFetcher() {
    // The flag goes up before the wait, otherwise the wait would last for the whole remaining
    // fetch.
    m_cancel->store(true);
    if (m_future.valid()) m_future.wait();
}

bool OccupySheetFetcher::Done() const {
    // Calling wait_for on an invalid future is undefined, so a result already taken counts as
    // done.
    return !m_future.valid() ||
           m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

OccupySheetFetcher::Result OccupySheetFetcher::Take() {
    if (!m_future.valid()) return Result{false, {}, {}, "the fetch was already taken"};
    // get() blocks while the worker is still running, hence the rule to wait for Done().
    return m_future.get();
}

// "Occupy Data" becomes "Occupy%20Data.csv" after the base and one slash. The base is used as it
// stands; only the sheet name is encoded.
std::string OccupySheetFetcher::SheetUrl(const std::string& baseUrl, const std::string& sheet) {
    std::string url = baseUrl;
    if (url.empty() || url.back() != '/') url += '/';
    for (unsigned char c : sheet) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", c);
    }
    return url + ".csv";
}

bool OccupySheetFetcher::IsAllowedUrl(const std::string& url) {
    const std::string lower = Lower(url);
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://")) return false;
    // The unsigned type matters: as negative chars, bytes above 0x7f would compare below the space
    // and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

OccupySheetFetcher::Result OccupySheetFetcher::FetchAll(std::string baseUrl,
                                                        std::shared_ptr<std::atomic<bool>> cancel) {
    Result result;
    if (!IsAllowedUrl(baseUrl)) {
        result.error = "the address is not an http or https address";
        return result;
    }
    const HttpDownload::Limits limits{kConnectTimeoutSeconds, kSheetTimeoutSeconds,
                                      OccupyTableReader::kMaxSheetBytes};
    // The first failure ends the run. Sheets fetched before it stay in texts, so a caller must
    // look at ok before using them.
    for (const std::string& sheet : OccupyTables::SheetNames()) {
        HttpDownload::Result download =
            HttpDownload::Get(SheetUrl(baseUrl, sheet), limits, *cancel);
        if (!download.ok) {
            // The address may carry an access token, so the log names the sheet only.
            result.error = download.tooLarge ? fmt::format("\"{}\": larger than {} bytes", sheet,
                                                           OccupyTableReader::kMaxSheetBytes)
                                             : fmt::format("\"{}\": {}", sheet, download.error);
            return result;
        }
        result.texts.push_back(std::move(download.body));
        result.sources.push_back("online \"" + sheet + "\"");
    }
    result.ok = true;
    return result;
}

}  // namespace sc
