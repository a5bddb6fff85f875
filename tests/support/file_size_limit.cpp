/*
 * Lowers only the soft file size limit, with SIGXFSZ ignored first, and puts both limits and the
 * handler back on destruction.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>

namespace sc::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace sc::test
