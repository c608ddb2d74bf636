// Triangle geometry: vertices, texture coordinates and colours per vertex,
// and one index list per sub-mesh. The CPU arrays are kept (for bounds and
// updates); they are uploaded to GL on the first draw after a change, so a
// mesh can be rebuilt every frame. Missing UVs read as (0, 0), missing
// colours as white.
//
// Main thread only for drawing and Release; the setters need no GL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/gl_handle.h"

namespace Gfx {

struct Bounds {
    Engine::Vector3 min;
    Engine::Vector3 max;
    Engine::Vector3 center() const { return (min + max) * 0.5f; }
    Engine::Vector3 size() const { return max - min; }
};

class Mesh {
  public:
    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Sets the vertex positions. UVs and colours of another count are dropped;
    // sub-meshes that index past the new count are emptied.
    void SetVertices(std::vector<Engine::Vector3> vertices);
    const std::vector<Engine::Vector3>& vertices() const { return _vertices; }
    int vertexCount() const { return int(_vertices.size()); }

    // Throw std::invalid_argument unless the count is 0 or the vertex count.
    void SetUVs(std::vector<Engine::Vector2> uv);
    const std::vector<Engine::Vector2>& uv() const { return _uv; }
    void SetColors(std::vector<Engine::Color> colors);
    const std::vector<Engine::Color>& colors() const { return _colors; }

    // Grows or shrinks the sub-mesh list; new sub-meshes are empty.
    void SetSubMeshCount(int count);
    int subMeshCount() const { return int(_subMeshes.size()); }
    // Triangles as index triples into the vertices. Throws std::invalid_argument
    // when the count is not a multiple of 3 or an index is not below
    // vertexCount(), std::out_of_range for a negative sub-mesh; a sub-mesh
    // past the count adds sub-meshes.
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);
    // Empty for a sub-mesh past the count.
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    // All sub-meshes' indices, in sub-mesh order.
    std::vector<uint32_t> triangles() const;

    Bounds bounds() const;

    // Removes vertices, UVs, colours and triangles (one empty sub-mesh remains).
    void Clear();

    // Uploads changed arrays now instead of at the next draw. Main thread.
    void UploadMeshData();
    // Frees the GL buffers; the next draw uploads again.
    void Release();

    // Internal: uploads if needed, binds the vertex array, and gives the
    // sub-mesh's offset (in indices) and count; false when the mesh has
    // nothing to draw there.
    bool BindForDraw(int subMesh, size_t& indexOffset, size_t& indexCount);
    unsigned GlVertexArray() const { return _vao.get(); }

  private:
    std::string _name;
    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector2> _uv;
    std::vector<Engine::Color> _colors;
    std::vector<std::vector<uint32_t>> _subMeshes;
    std::vector<size_t> _subMeshOffsets;
    bool _verticesDirty = true;
    bool _indicesDirty = true;
    size_t _vertexBytes = 0;
    size_t _indexBytes = 0;
    detail::GlHandle _vao;
    detail::GlHandle _vertexBuffer;
    detail::GlHandle _indexBuffer;
};

}  // namespace Gfx
