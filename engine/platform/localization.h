#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace sc {

// The localization table service: one CSV table (assets/localization/localization.csv) with
// a "Key" column and one column per language name. The table is read on first use from the
// assets folder unless Load chose another.
class Localization {
  public:
    static constexpr const char* kDefaultLanguage = "English";

    // Replaces the table. A table that cannot be read is logged and leaves the old one.
    static bool Load(const std::filesystem::path& file);
    static bool LoadFromText(std::string_view csv, std::string_view source);
    static std::filesystem::path DefaultTablePath();

    // The key's text in the current language, else in English (logged once per key and
    // language), else the key itself (logged once per key).
    static std::string Translate(std::string_view key);
    // The same, written into `out` with its room reused: for a caption set again and again.
    static void TranslateInto(std::string_view key, std::string& out);
    static bool HasKey(std::string_view key);
    // The key's text with its "{0}", "{1}", ... replaced by `values` in order.
    static std::string Fill(std::string_view key, const std::vector<std::string>& values);

    // Languages the table has columns for, in column order.
    static std::vector<std::string> Languages();
    static bool IsLanguage(std::string_view name);
    static const std::string& CurrentLanguage();
    // An unknown name is logged and the current language stays. Subscribers of
    // LanguageChanged hear of every change.
    static bool SetCurrentLanguage(std::string_view name);
    static Event<const std::string&>& LanguageChanged();

    // The table's language for the device's locale (see DeviceLocale).
    static std::string DeviceLanguage();
};

}  // namespace sc
