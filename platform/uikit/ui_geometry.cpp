/*
 * Collects vertices, indices and sections, where a section is a consecutive run in the index list.
 * BeginSection opens a run at the current end of that list and AddTriangle extends the last run,
 * so a section has to be opened before its triangles are added. Indices count from the start of
 * the whole vertex list, not from the section.
 */
#include "platform/uikit/ui_geometry.h"

namespace UiKit {

void UiGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _sections.clear();
}

void UiGeometry::BeginSection(std::shared_ptr<Gfx::Texture> texture,
                              std::shared_ptr<Gfx::Material> material, UiMaterialKind kind,
                              std::shared_ptr<Gfx::MaterialPropertyBlock> properties) {
    // A last section that got no triangles is replaced, so two calls in a row leave one entry.
    if (!_sections.empty() && _sections.back().indexCount == 0) _sections.pop_back();
    UiGeometrySection section;
    section.texture = std::move(texture);
    section.material = std::move(material);
    section.kind = kind;
    section.properties = std::move(properties);
    section.firstIndex = static_cast<uint32_t>(_indices.size());
    _sections.push_back(std::move(section));
}

uint32_t UiGeometry::AddVertex(const UiVertex& vertex) {
    _vertices.push_back(vertex);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void UiGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (_sections.empty()) BeginSection(nullptr, nullptr, UiMaterialKind::Image);
    _indices.insert(_indices.end(), {a, b, c});
    _sections.back().indexCount += 3;
}

void UiGeometry::AddQuad(const UiVertex& bottomLeft, const UiVertex& topLeft,
                         const UiVertex& topRight, const UiVertex& bottomRight) {
    uint32_t a = AddVertex(bottomLeft);
    uint32_t b = AddVertex(topLeft);
    uint32_t c = AddVertex(topRight);
    uint32_t d = AddVertex(bottomRight);
    AddTriangle(a, b, c);
    // Both triangles share the a-c diagonal and wind the same way.
    AddTriangle(c, d, a);
}

}  // namespace UiKit
