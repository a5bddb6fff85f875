#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>

namespace sc {

enum class LogLevel { Debug, Info, Warn, Error };

// The game's log. Lines go to spdlog and to any LogCapture that is listening.
namespace Log {
void Write(LogLevel level, std::string_view line);
void SetLevel(LogLevel level);
bool SetLevel(std::string_view name);  // "debug", "info", "warn", "error"

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
}  // namespace Log

}  // namespace sc
