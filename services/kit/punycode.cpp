/*
 * Turns a host name into its ASCII form, one dot-separated label at a time. HostToAscii decodes
 * each label from UTF-8, copies it unchanged if it is all ASCII, and otherwise encodes it and puts
 * "xn--" in front. The encoder follows the Punycode algorithm of RFC 3492, writing the ASCII
 * characters first and then the position and value of the others as variable-length numbers. One
 * label that cannot be decoded or encoded makes the whole host fail.
 */
#include "services/kit/punycode.h"

#include <algorithm>
#include <cstdint>

namespace sc {

namespace {

constexpr std::uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
constexpr std::uint32_t kInitialBias = 72, kInitialN = 128;
constexpr std::size_t kMaxLabelCodePoints = 256;

// Values 0 to 25 become a to z and 26 to 35 become 0 to 9, so 10 gives 'k' and 26 gives '0'.
char Digit(std::uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// Picks the bias for the next number from the size of the last one. For delta 745, 6 points and
// first set: 745 / 700 is 1, the loop is skipped as 1 is not above 455, and 36 * 1 / 39 gives 0.
std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// The code points of UTF-8 text; none for bytes that are not UTF-8.
std::optional<std::u32string> Decode(std::string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()))
            return std::nullopt;
        // The mask keeps the lead byte's payload: for "ü", bytes C3 BC, 0xC3 & 0x1f is 3, and
        // adding the next six bits gives 252.
        std::uint32_t point = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3f);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

}  // namespace

std::optional<std::string> Punycode::Encode(const std::u32string& label) {
    // The label is rescanned for each distinct non-ASCII code point, so the cap bounds the work.
    if (label.size() > kMaxLabelCodePoints) return std::nullopt;
    std::string out;
    for (char32_t c : label)
        if (c < 0x80) out.push_back(static_cast<char>(c));
    const auto basic = static_cast<std::uint32_t>(out.size());
    std::uint32_t handled = basic;
    if (basic > 0) out.push_back('-');
    std::uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
    while (handled < label.size()) {
        std::uint32_t next = UINT32_MAX;
        for (char32_t c : label)
            if (c >= n && c < next) next = c;
        // Tested by division before multiplying, since the product itself could wrap around.
        if ((next - n) > (UINT32_MAX - delta) / (handled + 1)) return std::nullopt;
        delta += (next - n) * (handled + 1);
        n = next;
        for (char32_t c : label) {
            if (c < n && ++delta == 0) return std::nullopt;
            if (c != n) continue;
            // For "bücher" delta is 124 * 6 + 1 = 745 here, written as the digits 10, 21 and 0,
            // which is "kva".
            std::uint32_t q = delta;
            for (std::uint32_t k = kBase;; k += kBase) {
                const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                if (q < t) break;
                out.push_back(Digit(t + (q - t) % (kBase - t)));
                q = (q - t) / (kBase - t);
            }
            out.push_back(Digit(q));
            bias = Adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

std::optional<std::string> Punycode::HostToAscii(std::string_view host) {
    std::string ascii;
    std::size_t start = 0;
    // The <= lets a trailing dot yield one last empty label, so "a." stays "a.".
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::optional<std::u32string> label = Decode(host.substr(start, dot - start));
        if (!label) return std::nullopt;
        bool plain = true;
        for (char32_t c : *label) plain = plain && c < 0x80;
        if (plain) {
            ascii.append(host.substr(start, dot - start));
        } else {
            const std::optional<std::string> encoded = Encode(*label);
            if (!encoded) return std::nullopt;
            ascii += "xn--" + *encoded;
        }
        if (dot < host.size()) ascii.push_back('.');
        start = dot + 1;
    }
    return ascii;
}

}  // namespace sc
