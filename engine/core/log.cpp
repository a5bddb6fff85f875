/*
 * Sends each line to spdlog and then copies it to the live LogCapture objects. Captures add
 * themselves to a shared list on construction and leave it on destruction, with one mutex guarding
 * that list.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/log_capture.h"

namespace sc {

namespace {
// A local static is built on first use, so logging from another file's static initialiser works.
std::mutex& CaptureMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    switch (level) {
        case LogLevel::Debug:
            // Passed as an argument, so braces inside the line are not read as format fields.
            spdlog::debug("{}", line);
            break;
        case LogLevel::Info:
            spdlog::info("{}", line);
            break;
        case LogLevel::Warn:
            spdlog::warn("{}", line);
            break;
        case LogLevel::Error:
            spdlog::error("{}", line);
            break;
    }
    // Captures get the line even when spdlog's level drops it.
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(line)});
}

void Log::SetLevel(LogLevel level) {
    // Indexed by the enum's value, so the order must match LogLevel: Warn is 2 and picks warn.
    static constexpr spdlog::level::level_enum levels[] = {
        spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    spdlog::set_level(levels[static_cast<int>(level)]);
}

bool Log::SetLevel(std::string_view name) {
    if (name == "debug")
        SetLevel(LogLevel::Debug);
    else if (name == "info")
        SetLevel(LogLevel::Info);
    else if (name == "warn")
        SetLevel(LogLevel::Warn);
    else if (name == "error")
        SetLevel(LogLevel::Error);
    else
        return false;
    return true;
}

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    std::erase(Captures(), this);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

}  // namespace sc
