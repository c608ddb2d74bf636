/*
 * Turns one canvas into a single mesh and a list of index ranges to draw. RenderCanvas resolves
 * the view, group alphas and masks, then AppendGraphic writes world-space vertices into shared
 * arrays, either directly or through AppendTriangle when a mask applies. PushIndices decides where
 * one batch ends and the next begins. The arrays then move into the mesh and a draw is requested
 * per batch. The current section's texture, material and properties travel in members, so they
 * must be set before AppendTriangle runs.
 */
#include "platform/uikit/ui_renderer.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "platform/gfx/device.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

const char* const kShaderNames[] = {"UI/Default", "UI/Text", "UI/RoundedCorners"};

}  // namespace

UiRenderer::UiRenderer() : _mesh("ui canvas") {}
UiRenderer::~UiRenderer() = default;

// Materials are cached by kind and tied to the device's generation: when that number changes, all
// slots are emptied and refilled on demand. Returns null without a device, which makes
// AppendGraphic skip the section.
std::shared_ptr<Gfx::Material> UiRenderer::DefaultMaterial(UiMaterialKind kind) {
    Gfx::Device* device = Gfx::Device::TryCurrent();
    if (!device) return nullptr;
    if (device->generation() != _deviceGeneration) {
        for (auto& m : _materials)
            m.reset();
        _deviceGeneration = device->generation();
    }
    auto& slot = _materials[static_cast<int>(kind)];
    if (!slot) {
        // Has to come before the shader lookup below, which goes by name.
        RegisterUiShaders();
        const char* name = kShaderNames[static_cast<int>(kind)];
        slot = std::make_shared<Gfx::Material>(device->TryFindShader(name), name);
    }
    return slot;
}

int UiRenderer::RenderCanvas(Canvas& canvas) {
    Gfx::Device* device = Gfx::Device::TryCurrent();
    if (!device) return 0;
    Gfx::RenderContext context(*device);
    return RenderCanvas(canvas, context);
}

int UiRenderer::RenderCanvas(Canvas& canvas, Gfx::RenderContext& context) {
    // Reset first, so the early returns below leave a count of 0 and not the one from the previous
    // frame.
    canvas.SetLastDrawCalls(0);
    Gfx::Device* device = Gfx::Device::TryCurrent();
    if (!device) return 0;
    canvas.UpdateRootRect();
    std::optional<Gfx::ViewParams> view = canvas.RenderView();
    if (!view) return 0;

    // The previous call moved four of these arrays into the mesh, and clearing gives them a known
    // empty state again.
    _positions.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _batches.clear();
    _masks.clear();

    const Canvas::GraphicList& list = canvas.graphics();
    std::vector<Canvas::GroupState> groups;
    Canvas::ResolveGroups(list, groups);
    for (const Canvas::MaskNode& node : list.masks) {
        MaskClip clip;
        clip.parent = node.parent;
        if (const RectTransform* rt = RectTransform::Of(node.mask->gameObject())) {
            clip.worldToLocal = rt->worldToLocalMatrix();
            clip.rect = rt->rect();
        }
        // Pushed even when the mask has no rect transform, because parent and entry.mask are
        // positions in this list and must keep matching list.masks.
        _masks.push_back(clip);
    }
    for (const Canvas::GraphicEntry& entry : list.graphics) {
        // A negative group index means no canvas group applies, so the graphic keeps its full
        // alpha.
        const float alpha = entry.group >= 0 ? groups[entry.group].alpha : 1.0f;
        if (alpha <= 0) continue;
        AppendGraphic(*entry.graphic, alpha, entry.mask);
    }
    if (_indices.empty()) return 0;
    // Building the geometry may have laid texts out and added glyphs.
    if (UiSystem* system = UiSystem::TryCurrent()) system->SyncGlyphTextures();

    // The mesh takes the arrays over; the batches stay valid because they hold index ranges, not
    // pointers into the arrays.
    _mesh.SetVertices(std::move(_positions));
    _mesh.SetUVs(std::move(_uvs));
    _mesh.SetColors(std::move(_colors));
    _mesh.SetTriangles(std::move(_indices));

    context.BeginView(*view);
    int drawCalls = 0;
    for (const Batch& batch : _batches) {
        Gfx::RenderContext::DrawRequest request;
        request.mesh = &_mesh;
        request.firstIndex = batch.firstIndex;
        request.indexCount = batch.indexCount;
        request.material = batch.material;
        request.properties = batch.properties;
        request.mainTexture = batch.texture;
        // Counts the requests Draw accepted, which can be fewer than the number of batches.
        if (context.Draw(request)) ++drawCalls;
    }
    canvas.SetLastDrawCalls(drawCalls);
    return drawCalls;
}

void UiRenderer::AppendGraphic(Graphic& graphic, float alpha, int mask) {
    const UiGeometry& geometry = graphic.geometry();
    if (geometry.empty()) return;
    Color tint = graphic.color();
    // Group alpha scales the tint's alpha alone, not its red, green and blue: a colour alpha of
    // 0.8 in a group at 0.5 gives 0.4.
    tint.a *= alpha;
    if (tint.a <= 0) return;
    Gfx::Device& device = Gfx::Device::Current();
    const Engine::Matrix4x4& toWorld = graphic.transform().localToWorldMatrix();
    const std::vector<UiVertex>& vertices = geometry.vertices();
    const std::vector<uint32_t>& indices = geometry.indices();
    auto transformed = [&](uint32_t i) {
        const UiVertex& v = vertices[i];
        return ClipVertex{toWorld.MultiplyPoint(v.position), {}, v.uv, v.color * tint};
    };
    std::vector<int64_t> remap;
    for (const UiGeometrySection& section : geometry.sections()) {
        const Gfx::Material* material =
            section.material ? section.material.get() : DefaultMaterial(section.kind).get();
        if (!material) continue;
        _texture = section.texture ? section.texture.get() : device.whiteTexture().get();
        _material = material;
        _properties = section.properties.get();
        const uint32_t end = section.firstIndex + section.indexCount;
        if (mask < 0) {
            // Maps a geometry vertex to its place in the mesh, with -1 for not pushed yet. A
            // quad's six indices thus push four vertices. It is reset per section, so a vertex
            // used by two sections is pushed twice.
            remap.assign(vertices.size(), -1);
            for (uint32_t i = section.firstIndex; i + 3 <= end; i += 3) {
                uint32_t out[3];
                for (int k = 0; k < 3; ++k) {
                    uint32_t v = indices[i + k];
                    if (remap[v] < 0) remap[v] = PushVertex(transformed(v));
                    out[k] = static_cast<uint32_t>(remap[v]);
                }
                PushIndices(_texture, _material, _properties, out[0], out[1], out[2]);
            }
        } else {
            // Masked triangles share no vertices, since clipping may cut each one differently.
            for (uint32_t i = section.firstIndex; i + 3 <= end; i += 3)
                AppendTriangle(transformed(indices[i]), transformed(indices[i + 1]),
                               transformed(indices[i + 2]), mask);
        }
    }
}

uint32_t UiRenderer::PushVertex(const ClipVertex& v) {
    _positions.push_back(v.world);
    _uvs.push_back(v.uv);
    _colors.push_back(v.color);
    return static_cast<uint32_t>(_positions.size() - 1);
}

void UiRenderer::PushIndices(Gfx::Texture* texture, const Gfx::Material* material,
                             const Gfx::MaterialPropertyBlock* properties, uint32_t a, uint32_t b,
                             uint32_t c) {
    const uint32_t at = static_cast<uint32_t>(_indices.size());
    _indices.insert(_indices.end(), {a, b, c});
    if (!_batches.empty()) {
        Batch& last = _batches.back();
        // Merging looks at the last batch only, which keeps the drawing order: sections with
        // textures A, B, A give three batches. The index check makes sure the range stays without
        // gaps.
        if (last.texture == texture && last.material == material && last.properties == properties &&
            last.firstIndex + last.indexCount == at) {
            last.indexCount += 3;
            return;
        }
    }
    _batches.push_back({texture, material, properties, at, 3});
}

// Clips one triangle against the given mask and then its ancestors, and pushes what is left.
// Vertices are pushed after the last mask has been applied, so a triangle that is cut away
// entirely adds nothing to the mesh.
void UiRenderer::AppendTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                                int mask) {
    _polygon.assign({a, b, c});
    auto lerp = [](const ClipVertex& p, const ClipVertex& q, float t) {
        return ClipVertex{Vector3::LerpUnclamped(p.world, q.world, t),
                          Vector2::LerpUnclamped(p.local, q.local, t),
                          Vector2::LerpUnclamped(p.uv, q.uv, t),
                          Color::LerpUnclamped(p.color, q.color, t)};
    };
    for (int m = mask; m >= 0; m = _masks[m].parent) {
        const MaskClip& clip = _masks[m];
        bool allInside = true;
        for (ClipVertex& v : _polygon) {
            // Local coordinates are recomputed from the world position for each mask, as the
            // previous mask's values are in another space.
            v.local = clip.worldToLocal.MultiplyPoint(v.world);
            if (v.local.x < clip.rect.xMin() || v.local.x > clip.rect.xMax() ||
                v.local.y < clip.rect.yMin() || v.local.y > clip.rect.yMax())
                allInside = false;
        }
        // A polygon wholly inside, edges included, needs no cutting by this mask, but its
        // ancestors are still checked.
        if (allInside) continue;
        // Sutherland-Hodgman against the rect's four sides, in the mask's space.
        for (int side = 0; side < 4; ++side) {
            // Signed distance to the current side, zero or positive inside.
            auto distance = [&](const ClipVertex& v) {
                switch (side) {
                    case 0:
                        return v.local.x - clip.rect.xMin();
                    case 1:
                        return clip.rect.xMax() - v.local.x;
                    case 2:
                        return v.local.y - clip.rect.yMin();
                    default:
                        return clip.rect.yMax() - v.local.y;
                }
            };
            _scratch.clear();
            for (size_t i = 0; i < _polygon.size(); ++i) {
                const ClipVertex& p = _polygon[i];
                const ClipVertex& q = _polygon[(i + 1) % _polygon.size()];
                const float dp = distance(p), dq = distance(q);
                if (dp >= 0) _scratch.push_back(p);
                // The edge crosses the side where the distance reaches zero. With dp = 6 and dq =
                // -2, t is 6 / 8 = 0.75. The lerp also blends the local position, so the next side
                // can test the new point without another transform.
                if ((dp >= 0) != (dq >= 0)) _scratch.push_back(lerp(p, q, dp / (dp - dq)));
            }
            _polygon.swap(_scratch);
            // Fewer than three corners enclose no area, so nothing of the triangle is visible.
            if (_polygon.size() < 3) return;
        }
    }
    const uint32_t first = PushVertex(_polygon[0]);
    uint32_t previous = PushVertex(_polygon[1]);
    // The clipped polygon is convex, so a fan from its first corner covers it: five corners give
    // the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 2; i < _polygon.size(); ++i) {
        const uint32_t next = PushVertex(_polygon[i]);
        PushIndices(_texture, _material, _properties, first, previous, next);
        previous = next;
    }
}

}  // namespace UiKit
