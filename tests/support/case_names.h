#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sc::test {

// Names for the cases of a parameterized test, made from what the case is, never from where it
// sits in memory, so ctest lists the same names in every build (gtest takes letters, digits and
// '_').

// A phrase as one word per word: "nothing listens" -> "NothingListens", "--scene Master" ->
// "SceneMaster", "" -> "Empty".
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name.empty() ? "Empty" : name;
}

// A text whose punctuation matters (a file name, a locale tag), every sign spelled out:
// "../Stage_a b" -> "DotDotSlashStage_aSpaceb", "" -> "Empty".
inline std::string SpelledName(std::string_view text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            name += c;
            continue;
        }
        switch (c) {
            case '.':
                name += "Dot";
                break;
            case '/':
                name += "Slash";
                break;
            case '\\':
                name += "Backslash";
                break;
            case ' ':
                name += "Space";
                break;
            case '\n':
                name += "Newline";
                break;
            case '-':
                name += "Dash";
                break;
            case '@':
                name += "At";
                break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "X%02X", static_cast<unsigned char>(c));
                name += hex;
            }
        }
    }
    return name.empty() ? "Empty" : name;
}

// A number as a name part: 2 -> "2", 0.05 -> "0_05", -0.2 -> "Minus0_2".
inline std::string NumberName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::fabs(value));
    std::string name = text;
    while (name.back() == '0') name.pop_back();
    if (name.back() == '.') name.pop_back();
    for (char& c : name)
        if (c == '.') c = '_';
    return (value < 0 && name != "0" ? "Minus" : "") + name;
}

// Numbers in a row: {1.5, 0.5, 100} -> "1_5And0_5And100".
inline std::string NumberNames(const std::vector<float>& values) {
    std::string name;
    for (float value : values) name += (name.empty() ? "" : "And") + NumberName(value);
    return name.empty() ? "None" : name;
}

}  // namespace sc::test
