#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sc {

// UTF-8 helpers for text input and layout. Malformed bytes decode as U+FFFD, never crash.
namespace Utf8 {
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints);
std::size_t Length(std::string_view text);
bool IsWide(char32_t codePoint);  // CJK ideographs, kana, hangul, full-width forms
}  // namespace Utf8

}  // namespace sc
