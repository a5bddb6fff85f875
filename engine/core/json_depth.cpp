/*
 * Scans the text once, tracking the current depth and its peak; two flags follow strings and
 * escapes.
 */
#include "engine/core/json_depth.h"

namespace sc {

int JsonDepth::Of(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // In [{}][ the depth goes 1, 2, 1, 0, 1, so the result is 2.
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace sc
