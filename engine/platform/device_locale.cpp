/*
 * Finds the device's locale tag and turns it into a language name. Current takes the tag stored by
 * SetPreferred unless it is empty, and otherwise the first environment variable that names a
 * language. LanguageName splits whatever tag it is given into lower-case parts and matches the
 * language, looking at script and region for Chinese alone. The stored tag is the only state that
 * changes, and g_mutex guards it.
 */
#include "engine/platform/device_locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace sc {

namespace {

std::mutex g_mutex;
std::string g_preferred;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The match on "C." is tied to position 0, so "C.UTF-8" says nothing while "ca_ES" passes.
bool SaysNothing(std::string_view value) {
    return value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0;
}

// "zh_TW.UTF-8@mod" or "zh-Hant-HK" -> {"zh", "hant", "hk"} (lower case).
struct LocaleParts {
    std::string language;
    std::string script;
    std::string region;
};

LocaleParts Split(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::vector<std::string> subtags;
    std::string current;
    for (const char c : tag) {
        if (c == '_' || c == '-') {
            subtags.push_back(Lower(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last subtag has no separator after it. Pushing it here also gives an empty tag one empty
    // subtag, so front() below has an element.
    subtags.push_back(Lower(current));
    LocaleParts parts;
    parts.language = subtags.front();
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& s = subtags[i];
        // Length tells the kinds apart, and the first of each kind wins: "zh-Hant-HK" gives script
        // "hant" and region "hk".
        if (s.size() == 4 && parts.script.empty())
            parts.script = s;
        else if ((s.size() == 2 || s.size() == 3) && parts.region.empty())
            parts.region = s;
    }
    return parts;
}

// The script outranks the region: "zh-Hans-HK" is Simplified although "zh-HK" is Traditional. A
// bare "zh" is Simplified.
std::string ChineseName(const LocaleParts& parts) {
    if (parts.script == "hant") return "Traditional Chinese";
    if (parts.script == "hans") return "Simplified Chinese";
    const bool traditionalRegion =
        parts.region == "tw" || parts.region == "hk" || parts.region == "mo";
    return traditionalRegion ? "Traditional Chinese" : "Simplified Chinese";
}

}  // namespace

void DeviceLocale::SetPreferred(std::string_view tag) {
    std::lock_guard lock(g_mutex);
    g_preferred = std::string(tag);
}

std::optional<std::string> DeviceLocale::FromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string_view v(value);
        // LANGUAGE is a list of preferences; the first one counts.
        if (std::string_view(name) == "LANGUAGE") v = v.substr(0, v.find(':'));
        // A value such as "C" does not end the search: with LC_ALL=C and LANG=fr_FR the result is
        // "fr_FR".
        if (!SaysNothing(v)) return std::string(v);
    }
    return std::nullopt;
}

std::string DeviceLocale::Current() {
    {
        // The inner block releases the mutex before the environment is read.
        std::lock_guard lock(g_mutex);
        if (!g_preferred.empty()) return g_preferred;
    }
    return FromEnvironment().value_or("");
}

std::string DeviceLocale::LanguageName(std::string_view tag) {
    const LocaleParts parts = Split(tag);
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"fr", "French"}, {"de", "German"},     {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"es", "Spanish"},
    };
    for (const auto& [code, name] : kLanguages)
        if (parts.language == code) return name;
    if (parts.language == "zh") return ChineseName(parts);
    return "English";
}

}  // namespace sc
