#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sc {

// The device's preferred language as a locale tag ("fr_FR.UTF-8", "zh-Hant-HK", "pt_BR").
// The window layer passes what the platform reports; otherwise the environment decides
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order; "C" and "POSIX" say nothing).
class DeviceLocale {
  public:
    // The platform's first preferred locale; an empty tag goes back to the environment.
    static void SetPreferred(std::string_view tag);
    // The tag in use; empty when nothing names a language.
    static std::string Current();
    static std::optional<std::string> FromEnvironment();

    // The localization table's language name for a tag: "French", "Simplified Chinese", ...,
    // "English" for any language the table has no column for.
    static std::string LanguageName(std::string_view tag);
};

}  // namespace sc
