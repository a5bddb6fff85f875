#pragma once

// The browser's WebGL 2 is OpenGL ES 3.0: its entry points are linked directly, with no loader.
#include <GLES3/gl3.h>

// WebGL is never desktop GL.
inline bool epoxy_is_desktop_gl() {
    return false;
}
