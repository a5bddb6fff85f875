#include "engine/platform/url_launcher.h"

#include <emscripten.h>

namespace sc {

bool UrlLauncher::Launch(const std::string& url) {
    // noopener: the opened page gets no handle back to the game's window (and window.open
    // returns none either); a blocked pop-up throws.
    // clang-format off
    return EM_ASM_INT({
        try {
            window.open(UTF8ToString($0), "_blank", "noopener");
            return 1;
        } catch (e) {
            return 0;
        }
    }, url.c_str()) != 0;
    // clang-format on
}

}  // namespace sc
