#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace sc::test {

// A test name for a language parameter: the language's name with its spaces left out
// ("Simplified Chinese" becomes "SimplifiedChinese").
inline std::string LanguageTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

}  // namespace sc::test
