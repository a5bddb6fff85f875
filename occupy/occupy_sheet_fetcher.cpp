/*
 * Downloads the occupy sheets as CSV text on a worker thread, so the caller's thread does not wait
 * for the network. The constructor starts FetchAll, the owner polls Done and then calls Take once
 * for the result. The two threads share only the atomic cancel flag, and the result crosses over
 * through the future. The sheets are fetched one after another, and the first failure ends the
 * whole fetch with an error.
 */
#include "occupy/occupy_sheet_fetcher.h"

#include <cctype>
#include <chrono>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>

#include "occupy/occupy_table_reader.h"
#include "occupy/occupy_tables.h"

namespace sc {

namespace {

struct Download {
    std::string body;
    bool tooLarge = false;
    // Points at the flag that FetchAll's shared pointer keeps alive for the whole download.
    std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body stays within the limit. This also covers replies whose
    // size is not announced, which the curl size option cannot refuse in advance.
    if (download->body.size() + bytes > OccupyTableReader::kMaxSheetBytes) {
        download->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    download->body.append(data, bytes);
    return bytes;
}

// A non-zero return makes curl abort the transfer, which is how the destructor's cancel reaches a
// running download.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->cancel->load() ? 1 : 0;
}

void InitCurlOnce() {
    // curl's global setup is shared by the process, so several fetchers run it once between them,
    // and it is complete before a worker starts.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 may have; hence the
    // cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

OccupySheetFetcher::OccupySheetFetcher(std::string baseUrl)
    : cancel_(std::make_shared<std::atomic<bool>>(false)) {
    InitCurlOnce();
    // The async policy forces a real thread. A deferred task would not report ready to Done and
    // would run only inside Take.
    future_ =
        std::async(std::launch::async, &OccupySheetFetcher::FetchAll, std::move(baseUrl), cancel_);
}

OccupySheetFetcher::~OccupySheetFetcher() {
    // The flag is set before waiting, so the wait lasts until curl next calls OnProgress rather
    // than for the remaining sheets.
    cancel_->store(true);
    if (future_.valid()) future_.wait();
}

bool OccupySheetFetcher::Done() const {
    // A result already taken also counts as done; the zero timeout makes this a poll that does not
    // block.
    return !future_.valid() ||
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

OccupySheetFetcher::Result OccupySheetFetcher::Take() {
    if (!future_.valid()) return Result{false, {}, {}, "the fetch was already taken"};
    // Blocks if the worker is still running. get() also empties the future, so a second call meets
    // the check above.
    return future_.get();
}

std::string OccupySheetFetcher::SheetUrl(const std::string& baseUrl, const std::string& sheet) {
    std::string url = baseUrl;
    if (url.empty() || url.back() != '/') url += '/';
    // Bytes outside the unreserved set become a percent sign and two hex digits, so "Occupy Data"
    // ends up as "Occupy%20Data.csv". The unsigned type keeps bytes above 127 to two digits.
    for (unsigned char c : sheet) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", c);
    }
    return url + ".csv";
}

bool OccupySheetFetcher::IsAllowedUrl(const std::string& url) {
    // The lowered copy serves the scheme test only, since schemes ignore case while the rest of an
    // address may not.
    const std::string lower = Lower(url);
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://")) return false;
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
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    for (const std::string& sheet : OccupyTables::SheetNames()) {
        const std::string url = SheetUrl(baseUrl, sheet);
        Download download;
        download.cancel = cancel.get();
        // Reset clears the options, including the pointer to the previous sheet's Download, but
        // keeps open connections for reuse. All options must therefore be set again for each
        // sheet.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects have their own protocol list, so a reply cannot lead the fetch to another kind
        // of address.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        // Turns an HTTP status of 400 or above into a failure, so an error page is not taken for a
        // sheet.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its timeouts, which is needed in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kSheetTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(OccupyTableReader::kMaxSheetBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        // curl calls the progress function only when this is 0; without it cancelling would have
        // no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
        const CURLcode code = curl_easy_perform(curl);
        if (code != CURLE_OK) {
            // The address may carry an access token, so the log names the sheet only.
            result.error = download.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                               ? fmt::format("\"{}\": larger than {} bytes", sheet,
                                             OccupyTableReader::kMaxSheetBytes)
                               : fmt::format("\"{}\": {}", sheet, curl_easy_strerror(code));
            curl_easy_cleanup(curl);
            return result;
        }
        // Both lists grow together, so texts[i] came from sources[i], in the order of
        // SheetNames().
        result.texts.push_back(std::move(download.body));
        result.sources.push_back("online \"" + sheet + "\"");
    }
    curl_easy_cleanup(curl);
    // Reached only after every sheet has arrived; a failed fetch may still carry the texts of
    // earlier sheets.
    result.ok = true;
    return result;
}

}  // namespace sc
