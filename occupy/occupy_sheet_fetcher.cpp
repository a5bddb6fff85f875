#include "occupy/occupy_sheet_fetcher.h"

#include <dlfcn.h>

#include <cctype>
#include <chrono>

#include <curl/curl.h>
#include <fmt/format.h>

#include "occupy/occupy_table_reader.h"
#include "occupy/occupy_tables.h"

namespace sc {

namespace {

struct Download {
    std::string body;
    bool tooLarge = false;
    std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    if (download->body.size() + bytes > OccupyTableReader::kMaxSheetBytes) {
        download->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    download->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->cancel->load() ? 1 : 0;
}

// libcurl (with its TLS, LDAP, SSH and Kerberos libraries) is opened the first time a pull
// runs, not at every start of the program: most runs never pull.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;

    bool Ready() const {
        return globalInit && easyInit && easyReset && easySetopt && easyPerform && easyStrerror &&
               easyCleanup;
    }
};

template <typename F>
void Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
}

// Null when the library cannot be opened; the pull then fails and the cached tables are used.
const Curl* TheCurl() {
    static const Curl* const curl = []() -> const Curl* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Curl loaded;
        Bind(library, "curl_global_init", loaded.globalInit);
        Bind(library, "curl_easy_init", loaded.easyInit);
        Bind(library, "curl_easy_reset", loaded.easyReset);
        Bind(library, "curl_easy_setopt", loaded.easySetopt);
        Bind(library, "curl_easy_perform", loaded.easyPerform);
        Bind(library, "curl_easy_strerror", loaded.easyStrerror);
        Bind(library, "curl_easy_cleanup", loaded.easyCleanup);
        if (!loaded.Ready() || loaded.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &loaded;
    }();
    return curl;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

OccupySheetFetcher::OccupySheetFetcher(std::string baseUrl)
    : m_cancel(std::make_shared<std::atomic<bool>>(false)) {
    TheCurl();  // opened here, on the calling thread, before the worker needs it
    m_future =
        std::async(std::launch::async, &OccupySheetFetcher::FetchAll, std::move(baseUrl), m_cancel);
}

OccupySheetFetcher::~OccupySheetFetcher() {
    m_cancel->store(true);
    if (m_future.valid()) m_future.wait();
}

bool OccupySheetFetcher::Done() const {
    return !m_future.valid() ||
           m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

OccupySheetFetcher::Result OccupySheetFetcher::Take() {
    if (!m_future.valid()) return Result{false, {}, {}, "the fetch was already taken"};
    return m_future.get();
}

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
    const Curl* lib = TheCurl();
    if (!lib) {
        result.error = "libcurl.so.4 could not be opened";
        return result;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    for (const std::string& sheet : OccupyTables::SheetNames()) {
        const std::string url = SheetUrl(baseUrl, sheet);
        Download download;
        download.cancel = cancel.get();
        lib->easyReset(curl);
        lib->easySetopt(curl, CURLOPT_URL, url.c_str());
        lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        lib->easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
        lib->easySetopt(curl, CURLOPT_FAILONERROR, 1L);
        lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        lib->easySetopt(curl, CURLOPT_TIMEOUT, kSheetTimeoutSeconds);
        lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(OccupyTableReader::kMaxSheetBytes));
        lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
        lib->easySetopt(curl, CURLOPT_WRITEDATA, &download);
        lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        lib->easySetopt(curl, CURLOPT_XFERINFODATA, &download);
        const CURLcode code = lib->easyPerform(curl);
        if (code != CURLE_OK) {
            // The address may carry an access token, so the log names the sheet only.
            result.error = download.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                               ? fmt::format("\"{}\": larger than {} bytes", sheet,
                                             OccupyTableReader::kMaxSheetBytes)
                               : fmt::format("\"{}\": {}", sheet, lib->easyStrerror(code));
            lib->easyCleanup(curl);
            return result;
        }
        result.texts.push_back(std::move(download.body));
        result.sources.push_back("online \"" + sheet + "\"");
    }
    lib->easyCleanup(curl);
    result.ok = true;
    return result;
}

}  // namespace sc
