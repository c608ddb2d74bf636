/*
 * Collects sprites and meshes during a frame, then sorts them and issues the draws in one Flush.
 * Flush makes two passes over the same sorted list: the first writes each sprite's quad into a
 * shared mesh, the second walks the list again and draws runs of those quads by index range. Both
 * passes have to visit sprites in the same order, because a quad's position in the buffer is known
 * only by counting.
 */
#include "platform/gfx/sprite_batcher.h"

#include <algorithm>

#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture.h"

namespace Gfx {

SpriteBatcher::SpriteBatcher() : _quads("sprite batch") {}
SpriteBatcher::~SpriteBatcher() = default;

void SpriteBatcher::Add(const SpriteDrawItem& item) {
    // Flush dereferences the sprite without a check, so incomplete items have to be stopped here.
    if (!item.sprite || !item.material) return;
    Item entry;
    entry.sprite = item;
    // The position in the list is the last sort key. std::sort is not stable, so without it equal
    // items could change places between frames.
    entry.order = _items.size();
    _items.push_back(entry);
}

void SpriteBatcher::AddMesh(Mesh& mesh, int subMesh, const Material& material,
                            const Engine::Matrix4x4& localToWorld,
                            const MaterialPropertyBlock* properties, SortKey sortKey) {
    Item entry;
    entry.sprite.material = &material;
    entry.sprite.properties = properties;
    entry.sprite.localToWorld = localToWorld;
    entry.sprite.sortKey = sortKey;
    // A mesh item borrows the sprite fields for material, block, matrix and sort key but leaves
    // the sprite pointer null. Code that reads the sprite must test mesh first.
    entry.mesh = &mesh;
    entry.subMesh = subMesh;
    entry.order = _items.size();
    _items.push_back(entry);
}

int SpriteBatcher::Flush(RenderContext& context) {
    _sorted.clear();
    // These pointers refer into _items, which must not grow until the list is cleared at the end.
    for (const Item& item : _items)
        _sorted.push_back(&item);
    std::sort(_sorted.begin(), _sorted.end(), [](const Item* a, const Item* b) {
        const SortKey& ka = a->sprite.sortKey;
        const SortKey& kb = b->sprite.sortKey;
        if (ka.sortingLayer != kb.sortingLayer) return ka.sortingLayer < kb.sortingLayer;
        if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder < kb.sortingOrder;
        if (ka.distance != kb.distance) return ka.distance > kb.distance;
        return a->order < b->order;
    });

    // Every sprite quad, in draw order, into one vertex buffer.
    _positions.clear();
    _uvs.clear();
    _colors.clear();
    size_t quads = 0;
    for (const Item* item : _sorted) {
        if (item->mesh) continue;
        const SpriteDrawItem& s = item->sprite;
        Engine::Vector3 corners[4];
        Engine::Vector2 uvs[4];
        s.sprite->GetQuad(s.flipX, s.flipY, corners, uvs);
        for (int i = 0; i < 4; ++i) {
            // Corners are already in world space when uploaded, which lets sprites with different
            // transforms share a draw; the sprite requests below therefore set no matrix.
            _positions.push_back(s.localToWorld.MultiplyPoint(corners[i]));
            _uvs.push_back(uvs[i]);
            _colors.push_back(s.color);
        }
        ++quads;
    }
    _lastSprites = int(quads);
    if (quads > 0) {
        const bool grew = quads > _quadCapacity;
        _quads.SetVertices(std::move(_positions));
        _quads.SetUVs(std::move(_uvs));
        _quads.SetColors(std::move(_colors));
        // The indices depend only on how many quads there are, so frames with an unchanged count
        // reuse them. A smaller count also rebuilds them, because the size no longer equals quads
        // * 6.
        if (grew || _quads.GetTriangles(0).size() != quads * 6) {
            std::vector<uint32_t> indices;
            indices.reserve(quads * 6);
            for (uint32_t q = 0; q < quads; ++q) {
                const uint32_t v = q * 4;
                // Four vertices and six indices per quad: quad 1 owns vertices 4 to 7 and gives 4,
                // 5, 6, 6, 7, 5.
                indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v + 1});
            }
            _quads.SetTriangles(std::move(indices));
            _quadCapacity = std::max(_quadCapacity, quads);
        }
    }

    int drawCalls = 0;
    // Counts sprite quads only, while i counts meshes as well. For sprite, mesh, sprite, sprite
    // the last run starts at i 2 but quad 1, so it draws 12 indices from index 6.
    size_t quad = 0;
    size_t i = 0;
    while (i < _sorted.size()) {
        const Item* first = _sorted[i];
        if (first->mesh) {
            RenderContext::DrawRequest request;
            request.mesh = first->mesh;
            request.subMesh = first->subMesh;
            request.material = first->sprite.material;
            request.properties = first->sprite.properties;
            request.matrix = first->sprite.localToWorld;
            if (context.Draw(request)) ++drawCalls;
            ++i;
            continue;
        }
        // The run of sprites that can share this one's draw.
        const SpriteDrawItem& s = first->sprite;
        size_t run = 1;
        while (i + run < _sorted.size()) {
            const Item* next = _sorted[i + run];
            // Compares addresses, not contents, and only looks at neighbours: equal materials held
            // in two objects do not merge, nor do matching sprites with another item between them.
            if (next->mesh || next->sprite.material != s.material ||
                next->sprite.properties != s.properties ||
                next->sprite.sprite->texture() != s.sprite->texture()) {
                break;
            }
            ++run;
        }
        RenderContext::DrawRequest request;
        request.mesh = &_quads;
        request.firstIndex = quad * 6;
        request.indexCount = run * 6;
        request.material = s.material;
        request.properties = s.properties;
        request.mainTexture = s.sprite->texture().get();
        if (context.Draw(request)) ++drawCalls;
        // Advances even if Draw returned false, so the following runs still find their own
        // indices.
        quad += run;
        i += run;
    }

    _items.clear();
    _sorted.clear();
    _lastDrawCalls = drawCalls;
    return drawCalls;
}

}  // namespace Gfx
