/*
 * Holds a mesh's vertex data and index lists on the CPU and brings the GL buffers up to date when
 * a draw needs them. Setters check their input and raise a dirty flag; BindForDraw calls
 * UploadMeshData when a flag is up, then leaves the vertex array bound for the caller's draw. UVs,
 * colours and triangles are checked against the current vertices, so SetVertices has to come
 * first. The byte counts of the last uploads decide whether a buffer is overwritten or allocated
 * anew.
 */
#include "platform/gfx/mesh.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/gl_state.h"

namespace Gfx {

namespace {

// Interleaved vertex as uploaded: 24 bytes.
struct GpuVertex {
    // 12 + 8 + 4 bytes, with no padding. Changing a field's type or count also means changing its
    // glVertexAttribPointer call in UploadMeshData.
    float position[3];
    float uv[2];
    uint8_t color[4];
};

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. The clamp comes
// first because converting an out-of-range float to a byte is undefined.
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Gives GetTriangles something lasting to return a reference to when the sub-mesh does not exist.
const std::vector<uint32_t> kNoTriangles;

}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _subMeshes(1) {}

Mesh::~Mesh() = default;

void Mesh::SetVertices(std::vector<Engine::Vector3> vertices) {
    _vertices = std::move(vertices);
    if (!_uv.empty() && _uv.size() != _vertices.size()) _uv.clear();
    if (!_colors.empty() && _colors.size() != _vertices.size()) _colors.clear();
    // A sub-mesh with one bad index is emptied whole but keeps its place, so the numbers of the
    // others do not shift. If all of them fit, the index buffer is not uploaded again, which keeps
    // moving vertices cheap.
    for (auto& subMesh : _subMeshes) {
        bool fits = std::all_of(subMesh.begin(), subMesh.end(),
                                [&](uint32_t i) { return i < _vertices.size(); });
        if (!fits) {
            subMesh.clear();
            _indicesDirty = true;
        }
    }
    _verticesDirty = true;
}

void Mesh::SetUVs(std::vector<Engine::Vector2> uv) {
    // Checked before the move, so a throw leaves the old UVs in place. An empty list is accepted
    // and removes them.
    if (!uv.empty() && uv.size() != _vertices.size()) {
        throw std::invalid_argument("mesh '" + _name + "': " + std::to_string(uv.size()) +
                                    " UVs for " + std::to_string(_vertices.size()) + " vertices");
    }
    _uv = std::move(uv);
    _verticesDirty = true;
}

void Mesh::SetColors(std::vector<Engine::Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size()) {
        throw std::invalid_argument("mesh '" + _name + "': " + std::to_string(colors.size()) +
                                    " colours for " + std::to_string(_vertices.size()) +
                                    " vertices");
    }
    _colors = std::move(colors);
    _verticesDirty = true;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count is treated as 0, which leaves a mesh with no sub-meshes and nothing to
    // draw.
    _subMeshes.resize(size_t(std::max(count, 0)));
    _indicesDirty = true;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0) throw std::out_of_range("mesh '" + _name + "': negative sub-mesh");
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("mesh '" + _name + "': " + std::to_string(triangles.size()) +
                                    " indices is not a whole number of triangles");
    }
    // The checks finish before anything is stored, so a refused list changes neither the triangles
    // nor the sub-mesh count.
    for (uint32_t index : triangles) {
        if (index >= _vertices.size()) {
            throw std::invalid_argument("mesh '" + _name + "': index " + std::to_string(index) +
                                        " is past the " + std::to_string(_vertices.size()) +
                                        " vertices");
        }
    }
    // Setting sub-mesh 3 on a mesh that has only sub-mesh 0 also creates 1 and 2, both empty.
    if (size_t(subMesh) >= _subMeshes.size()) _subMeshes.resize(size_t(subMesh) + 1);
    _subMeshes[size_t(subMesh)] = std::move(triangles);
    _indicesDirty = true;
}

// The reference points into the mesh, so do not keep it across calls that change the sub-meshes.
const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || size_t(subMesh) >= _subMeshes.size()) return kNoTriangles;
    return _subMeshes[size_t(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (const auto& subMesh : _subMeshes)
        all.insert(all.end(), subMesh.begin(), subMesh.end());
    return all;
}

// Recomputed from the vertices on each call, including those no triangle uses. Starting from the
// first vertex rather than from zero keeps the origin out of the box.
Bounds Mesh::bounds() const {
    if (_vertices.empty()) return {};
    Bounds b{_vertices[0], _vertices[0]};
    for (const auto& v : _vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

void Mesh::Clear() {
    _vertices.clear();
    _uv.clear();
    _colors.clear();
    _subMeshes.assign(1, {});
    _verticesDirty = _indicesDirty = true;
}

void Mesh::Release() {
    _vao.Reset();
    _vertexBuffer.Reset();
    _indexBuffer.Reset();
    // New buffers have no storage, so the sizes must go back to 0: a stale match would send the
    // next upload to glBufferSubData, which cannot allocate.
    _vertexBytes = _indexBytes = 0;
    _verticesDirty = _indicesDirty = true;
}

void Mesh::UploadMeshData() {
    detail::RequireDevice("Mesh::UploadMeshData");
    if (!_vao) {
        _vao = detail::GlHandle::Make(detail::GlKind::VertexArray);
        _vertexBuffer = detail::GlHandle::Make(detail::GlKind::Buffer);
        _indexBuffer = detail::GlHandle::Make(detail::GlKind::Buffer);
        detail::ScopedVertexArray vao(_vao.get());
        // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex
        // buffer must be bound before the layout is set.
        detail::ScopedBuffer vertices(GL_ARRAY_BUFFER, _vertexBuffer.get());
        const auto stride = GLsizei(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(2);
        // GL_TRUE maps the bytes 0 to 255 to 0 to 1 in the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        // The element binding is part of the vertex array's state.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.get());
        MIRELO_GL_CHECK("Mesh vertex array");
    }
    if (_verticesDirty) {
        std::vector<GpuVertex> data(_vertices.size());
        for (size_t i = 0; i < data.size(); ++i) {
            const auto& p = _vertices[i];
            Engine::Vector2 uv = _uv.empty() ? Engine::Vector2{} : _uv[i];
            Engine::Color c = _colors.empty() ? Engine::Color::white() : _colors[i];
            data[i] = {{p.x, p.y, p.z},
                       {uv.x, uv.y},
                       {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
        }
        detail::ScopedBuffer bind(GL_ARRAY_BUFFER, _vertexBuffer.get());
        const size_t bytes = data.size() * sizeof(GpuVertex);
        // With an unchanged size the storage is reused: 4 vertices replaced by 4 others are 96
        // bytes both times. Another size, or none, goes through glBufferData.
        if (bytes > 0 && bytes == _vertexBytes) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data.data(), GL_DYNAMIC_DRAW);
            _vertexBytes = bytes;
        }
        MIRELO_GL_CHECK("Mesh vertices");
        _verticesDirty = false;
    }
    if (_indicesDirty) {
        std::vector<uint32_t> all;
        _subMeshOffsets.clear();
        for (const auto& subMesh : _subMeshes) {
            // Counted in indices, not bytes: two sub-meshes of 6 indices start at 0 and 6. The
            // indices are copied unchanged because the sub-meshes share one vertex buffer.
            _subMeshOffsets.push_back(all.size());
            all.insert(all.end(), subMesh.begin(), subMesh.end());
        }
        // The mesh's own vertex array must be bound here, since the element buffer is reached
        // through it; with another one bound, that one's index buffer would be overwritten.
        detail::ScopedVertexArray vao(_vao.get());
        const size_t bytes = all.size() * sizeof(uint32_t);
        if (bytes > 0 && bytes == _indexBytes) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(bytes), all.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), all.data(), GL_DYNAMIC_DRAW);
            _indexBytes = bytes;
        }
        MIRELO_GL_CHECK("Mesh indices");
        _indicesDirty = false;
    }
}

bool Mesh::BindForDraw(int subMesh, size_t& indexOffset, size_t& indexCount) {
    if (subMesh < 0 || size_t(subMesh) >= _subMeshes.size() || _vertices.empty()) return false;
    if (_subMeshes[size_t(subMesh)].empty()) return false;
    // Must run before the offset is read, because the upload rebuilds _subMeshOffsets. The two
    // outputs are written only when the result is true.
    if (!_vao || _verticesDirty || _indicesDirty) UploadMeshData();
    indexOffset = _subMeshOffsets[size_t(subMesh)];
    indexCount = _subMeshes[size_t(subMesh)].size();
    glBindVertexArray(_vao.get());
    return true;
}

}  // namespace Gfx
