#pragma once

#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sc {

// A linked GL program. Sources are written once for both desktop GL 3.3 and GLES 3.0; the
// version line that fits the current context is put in front when compiling.
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Logs the compiler's message with `name` and returns false when it fails.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    void Use() const;
    bool Valid() const { return program_ != 0; }

    void Set(const char* uniform, const glm::mat4& m);
    void Set(const char* uniform, const glm::vec4& v);
    void Set(const char* uniform, const glm::vec3& v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, int v);

  private:
    int Location(const char* uniform);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace sc
