#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sc {

// The ASCII form of an internationalized host name, label by label ("bücher.example" ->
// "xn--bcher-kva.example"), so that the log shows what a look-alike name really is.
class Punycode {
  public:
    // None when the text is not valid UTF-8 or a label is too long to encode.
    static std::optional<std::string> HostToAscii(std::string_view host);
    // One label's code points, without the "xn--" prefix; none when it overflows.
    static std::optional<std::string> Encode(const std::u32string& label);
};

}  // namespace sc
