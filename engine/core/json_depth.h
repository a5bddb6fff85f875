#pragma once

#include <string_view>

namespace sc {

// The nesting depth of a JSON text, found without parsing it. Documents are checked against
// a limit before they are parsed, because printing or copying a deeply nested value recurses
// once per level and a hostile file of a few hundred kilobytes would overflow the stack.
class JsonDepth {
  public:
    // The deepest nesting of arrays and objects; brackets inside strings do not count.
    static int Of(std::string_view text);
    static bool WithinLimit(std::string_view text, int maxDepth = kDefaultLimit) {
        return Of(text) <= maxDepth;
    }

    static constexpr int kDefaultLimit = 64;
};

}  // namespace sc
