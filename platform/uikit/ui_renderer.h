// UiRenderer: draws canvases through gfx. For one canvas it walks the
// graphics in drawing order, moves each one's geometry to world space, tints
// it with the graphic's colour and its canvas groups' alpha (graphics at
// alpha 0 are skipped), clips it to the rect masks above it and appends it
// to one mesh; neighbouring sections that share texture, material and
// property block become one draw call.
//
// The built-in shaders ("UI/Default", "UI/Text", "UI/RoundedCorners") are
// registered with the gfx shader library on first use. Main thread only;
// drawing needs a gfx Device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/mesh.h"
#include "platform/uikit/fwd.h"
#include "platform/uikit/ui_geometry.h"

namespace Gfx {
class Material;
class MaterialPropertyBlock;
class RenderContext;
class Texture;
}  // namespace Gfx

namespace UiKit {

// Registers the UI shaders with the gfx shader library (once per process).
void RegisterUiShaders();

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws one root canvas with its own view; returns the draw calls made
    // (also kept as the canvas's lastDrawCalls). Nothing without a Device.
    int RenderCanvas(Canvas& canvas);
    int RenderCanvas(Canvas& canvas, Gfx::RenderContext& context);

    // The built-in material of a kind, on the current Device.
    std::shared_ptr<Gfx::Material> DefaultMaterial(UiMaterialKind kind);

  private:
    struct Batch {
        Gfx::Texture* texture;
        const Gfx::Material* material;
        const Gfx::MaterialPropertyBlock* properties;
        uint32_t firstIndex;
        uint32_t indexCount;
    };
    struct ClipVertex {
        Engine::Vector3 world;
        Engine::Vector2 local;
        Engine::Vector2 uv;
        Engine::Color color;
    };
    struct MaskClip {
        Engine::Matrix4x4 worldToLocal;
        Engine::Rect rect;
        int parent;
    };

    void AppendGraphic(Graphic& graphic, float alpha, int mask);
    void AppendTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, int mask);
    uint32_t PushVertex(const ClipVertex& v);
    void PushIndices(Gfx::Texture* texture, const Gfx::Material* material,
                     const Gfx::MaterialPropertyBlock* properties, uint32_t a, uint32_t b,
                     uint32_t c);

    Gfx::Mesh _mesh;
    std::vector<Engine::Vector3> _positions;
    std::vector<Engine::Vector2> _uvs;
    std::vector<Engine::Color> _colors;
    std::vector<uint32_t> _indices;
    std::vector<Batch> _batches;
    std::vector<MaskClip> _masks;
    std::vector<ClipVertex> _polygon;
    std::vector<ClipVertex> _scratch;
    // The section being appended.
    Gfx::Texture* _texture = nullptr;
    const Gfx::Material* _material = nullptr;
    const Gfx::MaterialPropertyBlock* _properties = nullptr;

    std::shared_ptr<Gfx::Material> _materials[3];
    uint64_t _deviceGeneration = 0;
};

}  // namespace UiKit
