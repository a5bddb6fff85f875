#pragma once

#include "engine/core/event.h"

namespace sc {

// Process-wide application state: the quit notification and the display settings the game
// asks for (harmless no-ops headless).
namespace Application {
// Raised once when the application starts shutting down.
Event<>& Quitting();
void Quit();
bool IsQuitting();
// Clears the quitting state; for tools that start a fresh run in the same process.
void ResetQuitting();

int TargetFrameRate();
void SetTargetFrameRate(int fps);
bool MultiTouchEnabled();
// Whether the window has the input focus (always true headless); the window layer sets it.
bool IsFocused();
void SetFocused(bool focused);
void SetMultiTouchEnabled(bool enabled);
}  // namespace Application

}  // namespace sc
