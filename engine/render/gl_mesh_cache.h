#pragma once

#include <cstddef>

#include <cstdint>
#include <unordered_map>

namespace sc {

class Mesh;

// The GPU copies of library meshes: one vertex array per mesh, whose per-instance attributes
// (model matrix, tint) read the shared instance buffer.
class GlMeshCache {
  public:
    struct Entry {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Uploads on first use; drops everything when the mesh library's generation changed.
    const Entry& Get(const Mesh& mesh, unsigned instanceBuffer);
    // Points the bound mesh's instance attributes at `byteOffset` into the instance buffer
    // bound to GL_ARRAY_BUFFER.
    static void PointInstancesAt(std::size_t byteOffset);
    std::size_t Size() const { return entries_.size(); }
    void Clear();

  private:
    std::unordered_map<const Mesh*, Entry> entries_;
    std::uint64_t generation_ = 0;
};

}  // namespace sc
