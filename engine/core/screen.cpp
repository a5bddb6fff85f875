/*
 * Keeps one drawable size for the whole process. SetSize judges each side by itself and ignores
 * zero or negative values, so Aspect never divides by zero.
 */
#include "engine/core/screen.h"

namespace sc {

namespace {
int g_width = 1080;
int g_height = 1920;
}  // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}
float Screen::Aspect() {
    return static_cast<float>(g_width) / static_cast<float>(g_height);
}

}  // namespace sc
