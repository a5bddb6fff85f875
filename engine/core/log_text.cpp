/*
 * Copies text byte by byte into a string, escaping as it goes.
 */
#include "engine/core/log_text.h"

#include <fmt/core.h>

namespace sc {

std::string LogText::Printable(std::string_view text, std::size_t maxLength) {
    std::string out;
    // The limit applies before escaping, so 512 quotes still give 1024 characters.
    const bool cut = text.size() > maxLength;
    if (cut) text = text.substr(0, maxLength);
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative and pass as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02x}", u);
        } else {
            out.push_back(c);
        }
    }
    if (cut) out += "...";
    return out;
}

}  // namespace sc
