// A CPU-side glyph atlas: 8-bit coverage pages filled by rectangle packing as
// glyphs are first drawn. A full page is never resized (so rectangles and UVs
// handed out stay valid); a new page is added instead. The renderer uploads a
// page when its version changed since its last upload.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace Text {

struct AtlasRegion {
    int page = -1;
    // Pixel rectangle of the glyph's pixels inside its page (padding excluded).
    int x = 0, y = 0, width = 0, height = 0;
    // The same rectangle in [0, 1] texture coordinates, y down (row 0 first).
    Engine::Rect uv;
};

class GlyphAtlas {
  public:
    struct Page {
        int width = 0;
        int height = 0;
        // width * height coverage bytes, row after row, row 0 at the top.
        std::vector<uint8_t> pixels;
        // Incremented on every write; starts at 1 for a fresh page.
        uint64_t version = 1;
        bool dirty = true;
    };

    // pageSize is the width and height of every page; padding is left empty
    // around each glyph so filtering never bleeds a neighbour in.
    explicit GlyphAtlas(int pageSize = 1024, int padding = 1);

    // Copies a width x height coverage bitmap (pitch bytes per source row) into
    // the first page with room, adding a page when none has. A bitmap larger
    // than a page gets a page of its own. Empty bitmaps get no region.
    std::optional<AtlasRegion> Add(int width, int height, const uint8_t* pixels, int pitch);

    const std::vector<Page>& pages() const { return _pages; }
    int pageSize() const { return _pageSize; }
    int padding() const { return _padding; }
    // Sum of the page versions: changes whenever any pixel or page is added.
    uint64_t version() const { return _version; }
    bool dirty() const;
    // The renderer calls this after uploading the page.
    void ClearDirty(int page);
    void ClearAllDirty();

  private:
    struct SkylineNode {
        int x, y, width;
    };
    struct PageState {
        std::vector<SkylineNode> skyline;
    };

    std::optional<std::pair<int, int>> FindPosition(const PageState& state, int pageWidth,
                                                    int pageHeight, int width, int height,
                                                    size_t* nodeIndex) const;
    void Place(PageState& state, size_t nodeIndex, int x, int y, int width, int height);
    int AddPage(int width, int height);

    int _pageSize;
    int _padding;
    uint64_t _version = 0;
    std::vector<Page> _pages;
    std::vector<PageState> _states;
};

}  // namespace Text
