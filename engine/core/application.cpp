/*
 * Keeps the quit state and display settings in process-wide variables, outside the Engine object,
 * so they outlast an engine run until they are set again.
 */
#include "engine/core/application.h"

namespace sc {

namespace {
bool g_quitting = false;
int g_targetFrameRate = -1;
bool g_multiTouch = true;
bool g_focused = true;
}  // namespace

Event<>& Application::Quitting() {
    static Event<> event;
    return event;
}

void Application::Quit() {
    if (g_quitting) return;
    // Set before the event is raised: listeners already see IsQuitting() as true, and a listener
    // calling Quit again returns at once.
    g_quitting = true;
    Quitting().Invoke();
}

bool Application::IsQuitting() {
    return g_quitting;
}
void Application::ResetQuitting() {
    g_quitting = false;
}
int Application::TargetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}
bool Application::MultiTouchEnabled() {
    return g_multiTouch;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    g_multiTouch = enabled;
}
bool Application::IsFocused() {
    return g_focused;
}
void Application::SetFocused(bool focused) {
    g_focused = focused;
}

}  // namespace sc
