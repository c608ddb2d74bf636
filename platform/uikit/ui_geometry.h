// UiGeometry: what a graphic draws, in its rect transform's own space:
// triangles in sections, each with the texture and material it needs. The
// renderer moves the vertices to world space, tints them with the graphic's
// colour and its canvas groups' alpha, clips them to rect masks and merges
// neighbouring sections that share texture, material and properties into
// one draw call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace Gfx {
class Texture;
class Material;
class MaterialPropertyBlock;
}  // namespace Gfx

namespace UiKit {

struct UiVertex {
    Engine::Vector3 position;
    Engine::Vector2 uv;
    // Multiplied by the graphic's colour when drawn.
    Engine::Color color = Engine::Color::white();
};

// The renderer's built-in material a section uses when it names none.
enum class UiMaterialKind {
    Image,           // texture * vertex colour
    Text,            // glyph coverage (red channel) as alpha * vertex colour
    RoundedCorners,  // Image with the rect's corners cut round
};

struct UiGeometrySection {
    // Null: a white texture.
    std::shared_ptr<Gfx::Texture> texture;
    // Null: the built-in material of `kind`.
    std::shared_ptr<Gfx::Material> material;
    UiMaterialKind kind = UiMaterialKind::Image;
    // Per-graphic shader values; a section with a block draws alone.
    std::shared_ptr<Gfx::MaterialPropertyBlock> properties;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiGeometry {
  public:
    void Clear();
    // Triangles added after this call belong to a new section.
    void BeginSection(std::shared_ptr<Gfx::Texture> texture,
                      std::shared_ptr<Gfx::Material> material, UiMaterialKind kind,
                      std::shared_ptr<Gfx::MaterialPropertyBlock> properties = nullptr);
    uint32_t AddVertex(const UiVertex& vertex);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UiVertex& bottomLeft, const UiVertex& topLeft, const UiVertex& topRight,
                 const UiVertex& bottomRight);

    const std::vector<UiVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<UiGeometrySection>& sections() const { return _sections; }
    bool empty() const { return _indices.empty(); }

  private:
    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UiGeometrySection> _sections;
};

}  // namespace UiKit
