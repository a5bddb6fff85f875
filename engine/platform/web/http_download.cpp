#include "engine/platform/http_download.h"

namespace sc {

// A blocking transfer would freeze the page, and the browser's fetch cannot be waited for on
// the one thread there is: the browser build keeps to the tables it ships and caches.
void HttpDownload::Prepare() {}

HttpDownload::Result HttpDownload::Get(const std::string&, const Limits&,
                                       const std::atomic<bool>&) {
    Result result;
    result.error = "the browser build does not pull online data";
    return result;
}

}  // namespace sc
