#pragma once

namespace sc {

// The commands only the window program runs; the headless program lists them with these
// words and hands them on.
namespace WindowCommands {
inline constexpr const char* kPlay = "play";
inline constexpr const char* kPlayAbout = "play in a window (the default when no command is given)";
inline constexpr const char* kScreenshot = "screenshot";
inline constexpr const char* kScreenshotAbout =
    "draw one frame of a scene to a PNG file (works without a screen)";
}  // namespace WindowCommands

}  // namespace sc
