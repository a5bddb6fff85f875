#pragma once

#include <string>
#include <string_view>

namespace sc {

// Text from outside (a file name, a key, an address) on one printable log line: control
// characters, quotes and backslashes are escaped, and very long text is cut with a mark.
class LogText {
  public:
    static std::string Printable(std::string_view text, std::size_t maxLength = 512);
};

}  // namespace sc
