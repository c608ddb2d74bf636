// Draws a frame's sprites (and the meshes sorted among them) in sort order,
// merging consecutive sprites that share texture, material and property block
// into one draw call: a draw is {material, texture, index range}, and a new
// one starts only when one of those changes. The quads are transformed on the
// CPU into one vertex buffer, uploaded once per flush.
//
// Items are drawn by ascending sorting layer, then sorting order, then
// farther first (larger distance), then in the order they were added.
//
// Main thread only for Flush. The sprites, materials, blocks and meshes an
// item points at must stay alive until Flush returns.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/mesh.h"

namespace Gfx {

struct SortKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Distance from the camera along its forward; farther draws first.
    float distance = 0;
};

struct SpriteDrawItem {
    const Sprite* sprite = nullptr;
    const Material* material = nullptr;
    // Per-renderer overrides; a sprite with a block batches only with sprites
    // that pass the same block.
    const MaterialPropertyBlock* properties = nullptr;
    Engine::Matrix4x4 localToWorld;
    // Vertex colour, multiplied in by the sprite shaders.
    Engine::Color color = Engine::Color::white();
    bool flipX = false;
    bool flipY = false;
    SortKey sortKey;
};

class SpriteBatcher {
  public:
    SpriteBatcher();
    ~SpriteBatcher();
    SpriteBatcher(const SpriteBatcher&) = delete;
    SpriteBatcher& operator=(const SpriteBatcher&) = delete;

    // Items without a sprite or material are ignored.
    void Add(const SpriteDrawItem& item);
    // A mesh drawn in its place in the sort order; always its own draw call.
    void AddMesh(Mesh& mesh, int subMesh, const Material& material,
                 const Engine::Matrix4x4& localToWorld, const MaterialPropertyBlock* properties,
                 SortKey sortKey);

    size_t itemCount() const { return _items.size(); }
    void Clear() { _items.clear(); }

    // Sorts, draws and empties the list; returns the draw calls made.
    int Flush(RenderContext& context);
    int lastFlushDrawCalls() const { return _lastDrawCalls; }
    int lastFlushSprites() const { return _lastSprites; }

  private:
    struct Item {
        SpriteDrawItem sprite;
        Mesh* mesh = nullptr;  // set for a mesh item
        int subMesh = 0;
        size_t order = 0;
    };

    std::vector<Item> _items;
    std::vector<const Item*> _sorted;
    Mesh _quads;
    std::vector<Engine::Vector3> _positions;
    std::vector<Engine::Vector2> _uvs;
    std::vector<Engine::Color> _colors;
    size_t _quadCapacity = 0;
    int _lastDrawCalls = 0;
    int _lastSprites = 0;
};

}  // namespace Gfx
