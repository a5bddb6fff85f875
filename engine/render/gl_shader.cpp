/*
 * Compiles a vertex and a fragment body into one program and sets its uniforms by name. Build
 * swaps in the new program only after it links, so a failed rebuild leaves the earlier one usable.
 * The Set functions look names up through a cache of locations and write to whichever program is
 * current, so Use must be called before them.
 */
#include "engine/render/gl_shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace sc {

namespace {

std::string VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

GLuint Compile(const std::string& name, GLenum stage, const char* body) {
    // GLSL wants the version line first, so bodies must not bring their own. ES has no default
    // float precision in fragment shaders, hence the second line; desktop GLSL accepts it without
    // effect.
    const std::string source = VersionLine() + "precision highp float;\n" + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::Error("shader '{}' ({}) does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before this test, so errors in both are logged in one go.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::Error("shader '{}' does not link: {}", name, info);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program, so those of the replaced one no longer hold.
    locations_.clear();
    return true;
}

void GlShader::Use() const {
    glUseProgram(program_);
}

int GlShader::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, uniform);
    // A name the program lacks is cached as -1 too, and GL silently ignores writes to that
    // location.
    locations_.emplace(uniform, location);
    return location;
}

void GlShader::Set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}
void GlShader::Set(const char* uniform, const glm::vec4& v) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(v));
}
void GlShader::Set(const char* uniform, const glm::vec3& v) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(v));
}
void GlShader::Set(const char* uniform, float v) {
    glUniform1f(Location(uniform), v);
}
void GlShader::Set(const char* uniform, int v) {
    glUniform1i(Location(uniform), v);
}

}  // namespace sc
