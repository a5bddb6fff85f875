/*
 * Copies a mesh to GPU buffers the first time it is asked for and hands out the stored vertex
 * array after that. The array reads the mesh's own static buffer per vertex and the caller's
 * shared instance buffer per instance. PointInstancesAt moves the per-instance pointers, so
 * batches lying side by side in that buffer can use the same array. A current GL context is needed
 * throughout, also for destruction.
 */
#include "engine/render/gl_mesh_cache.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/render_frame.h"

namespace sc {

GlMeshCache::~GlMeshCache() {
    Clear();
}

void GlMeshCache::Clear() {
    for (auto& [mesh, e] : entries_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vertexBuffer);
        glDeleteBuffers(1, &e.indexBuffer);
    }
    entries_.clear();
}

void GlMeshCache::PointInstancesAt(std::size_t byteOffset) {
    auto at = [byteOffset](std::size_t field) {
        return reinterpret_cast<void*>(byteOffset + field);
    };
    // A matrix attribute takes four locations, one column each: column 2 goes to location 4, 32
    // bytes into the model.
    for (int col = 0; col < 4; ++col)
        glVertexAttribPointer(2 + static_cast<GLuint>(col), 4, GL_FLOAT, GL_FALSE,
                              sizeof(MeshInstance),
                              at(offsetof(MeshInstance, model) + sizeof(float) * 4 * col));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, tint)));
}

const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh, unsigned instanceBuffer) {
    // Entries are keyed by address, and a new mesh may sit where an old one was, so stale copies
    // must go before the lookup. A returned reference lasts only until the next Clear.
    if (generation_ != MeshLibrary::Generation()) {
        Clear();
        generation_ = MeshLibrary::Generation();
    }
    auto it = entries_.find(&mesh);
    if (it != entries_.end()) return it->second;

    Entry e;
    e.indexCount = static_cast<int>(mesh.indices.size());
    glGenVertexArrays(1, &e.vao);
    glBindVertexArray(e.vao);
    glGenBuffers(1, &e.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The brick pattern as two attributes: (along, up, face width) and the mason's four.
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, bricks)));
    glEnableVertexAttribArray(8);
    // Reads four floats in a row from brickLength on, so those fields must stay adjacent and in
    // the order the shader unpacks them.
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, bricks) +
                                                  offsetof(BrickPattern, brickLength)));
    glGenBuffers(1, &e.indexBuffer);
    // The index buffer binding is part of the vertex array, so it is made while the array is bound
    // and stays until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);

    // A pointer keeps the buffer bound when it is set: those above hold the vertex buffer, 2 to 6
    // take the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint loc = 2; loc <= 6; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    PointInstancesAt(0);
    glBindVertexArray(0);
    return entries_.emplace(&mesh, e).first->second;
}

}  // namespace sc
