#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace sc {

// Records every log line written while it lives; tests read what the game reported.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace sc
