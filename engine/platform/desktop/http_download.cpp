/*
 * Fetches one URL into memory with libcurl, which is loaded at run time. TheCurl opens the library
 * and resolves its functions once, either ahead of time through Prepare or on the first Get. Get
 * then blocks in the transfer while curl calls back: OnBody gathers the body and enforces the size
 * limit, OnProgress watches the cancel flag. Both reach the result through one Transfer on Get's
 * stack.
 */
#include "engine/platform/http_download.h"

#include <dlfcn.h>

#include <curl/curl.h>

namespace sc {

namespace {

struct Transfer {
    HttpDownload::Result* result = nullptr;
    std::size_t maxBytes = 0;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never passes the limit: with 1000 allowed and 900 held,
    // a block of 200 is refused whole.
    if (transfer->result->body.size() + bytes > transfer->maxBytes) {
        transfer->result->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->result->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl abort, so setting the flag from another thread ends Get with an
    // error.
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

// libcurl (with its TLS, LDAP, SSH and Kerberos libraries) is opened the first time a
// transfer is prepared, not at every start of the program.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;

    bool Ready() const {
        return globalInit && easyInit && easySetopt && easyPerform && easyStrerror && easyCleanup;
    }
};

template <typename F>
void Bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
}

// Null when the library cannot be opened; the transfer then fails.
const Curl* TheCurl() {
    // A static's initialiser runs once even when threads arrive together, so curl_global_init does
    // too. A failure is kept as null and not tried again.
    static const Curl* const curl = []() -> const Curl* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Curl loaded;
        Bind(library, "curl_global_init", loaded.globalInit);
        Bind(library, "curl_easy_init", loaded.easyInit);
        Bind(library, "curl_easy_setopt", loaded.easySetopt);
        Bind(library, "curl_easy_perform", loaded.easyPerform);
        Bind(library, "curl_easy_strerror", loaded.easyStrerror);
        Bind(library, "curl_easy_cleanup", loaded.easyCleanup);
        if (!loaded.Ready() || loaded.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &loaded;
    }();
    return curl;
}

}  // namespace

void HttpDownload::Prepare() {
    TheCurl();
}

HttpDownload::Result HttpDownload::Get(const std::string& url, const Limits& limits,
                                       const std::atomic<bool>& cancel) {
    Result result;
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
    Transfer transfer{&result, limits.maxBytes, &cancel};
    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // easySetopt is variadic and converts nothing: flags must be passed as long (1L) and the size
    // limit as curl_off_t.
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    // A status of 400 or above fails the transfer instead of handing over the error page as the
    // body.
    lib->easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line the cancel flag would go unread.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = lib->easyPerform(curl);
    lib->easyCleanup(curl);
    // A length announced by the server stops curl before OnBody runs; OnBody catches the bodies
    // whose length was not announced.
    if (code == CURLE_FILESIZE_EXCEEDED) result.tooLarge = true;
    if (code != CURLE_OK) {
        result.error = lib->easyStrerror(code);
        // A transfer that broke off may have left part of a body.
        result.body.clear();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace sc
