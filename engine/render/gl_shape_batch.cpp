/*
 * Keeps one GL vertex buffer and a vertex array that describes how QuadVertex is laid out in it.
 * Init creates both and must run first; Upload then replaces the contents from the start, and Draw
 * picks ranges out of the latest upload.
 */
#include "engine/render/gl_shape_batch.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace sc {

GlShapeBatch::~GlShapeBatch() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlShapeBatch::Init() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto attribute = [](GLuint loc, int size, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        // The vertex array records the buffer bound at this call, so buffer_ has to be bound
        // before the attributes are set.
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, local));
    attribute(2, 2, offsetof(QuadVertex, uv));
    attribute(3, 4, offsetof(QuadVertex, color));
    attribute(4, 4, offsetof(QuadVertex, shape));
    attribute(5, 4, offsetof(QuadVertex, fill));
    glBindVertexArray(0);
}

void GlShapeBatch::Upload(const std::vector<QuadVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = vertices.size() * sizeof(QuadVertex);
    if (bytes > capacity_) {
        // Doubling leaves room to grow: 1000 bytes allocate 2000, so a later 1500 needs no new
        // storage.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void GlShapeBatch::Draw(int first, int count) {
    if (count <= 0) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, first, count);
    glBindVertexArray(0);
}

}  // namespace sc
