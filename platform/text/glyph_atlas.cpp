/*
 * Packs glyph bitmaps into 8-bit pages with a skyline, the outline of the used area's upper edge,
 * kept as nodes of x, height and width. Adding a bitmap searches the pages in order, opens a new
 * one when none has room, raises the skyline and then copies the pixels. Pages and their skylines
 * sit in two parallel vectors sharing one index, so they must grow together. Version counters and
 * dirty flags change with each copy, so a user of the pages can tell what to upload.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Text {

GlyphAtlas::GlyphAtlas(int pageSize, int padding)
    : _pageSize(std::clamp(pageSize, 16, 8192)), _padding(std::clamp(padding, 0, 16)) {}

bool GlyphAtlas::dirty() const {
    return std::any_of(_pages.begin(), _pages.end(), [](const Page& p) { return p.dirty; });
}

void GlyphAtlas::ClearDirty(int page) {
    // An index outside the existing pages is ignored.
    if (page >= 0 && page < static_cast<int>(_pages.size())) _pages[page].dirty = false;
}

void GlyphAtlas::ClearAllDirty() {
    for (auto& p : _pages)
        p.dirty = false;
}

int GlyphAtlas::AddPage(int width, int height) {
    Page page;
    page.width = width;
    page.height = height;
    page.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    _pages.push_back(std::move(page));
    // The skyline starts as one node at height 0 across the full width. Its nodes always run left
    // to right without gaps and add up to the page width, and the search depends on this.
    _states.push_back(PageState{{SkylineNode{0, 0, width}}});
    ++_version;
    return static_cast<int>(_pages.size()) - 1;
}

// Skyline bottom-left: the lowest spot where the rectangle rests on the
// skyline, leftmost among equals.
std::optional<std::pair<int, int>> GlyphAtlas::FindPosition(const PageState& state, int pageWidth,
                                                            int pageHeight, int width, int height,
                                                            size_t* nodeIndex) const {
    int bestY = INT_MAX, bestX = 0;
    std::optional<size_t> best;
    for (size_t i = 0; i < state.skyline.size(); ++i) {
        const int x = state.skyline[i].x;
        // Nodes are sorted by x, so once one is too far right the rest are too.
        if (x + width > pageWidth) break;
        int y = 0;
        int remaining = width;
        // The rectangle may span several nodes and rests on the highest. No bound on j is needed,
        // because the width is known to fit and the nodes cover the whole page.
        for (size_t j = i; remaining > 0; ++j) {
            y = std::max(y, state.skyline[j].y);
            remaining -= state.skyline[j].width;
        }
        // Continues rather than stops, since a node further right may be lower.
        if (y + height > pageHeight) continue;
        // For nodes (x 0, y 10, width 20) and (x 20, y 4, width 30), a rectangle 25 wide would
        // rest at 10 on the first and 4 on the second, so it goes to x 20, y 4. The strict
        // comparison keeps the leftmost of equal heights.
        if (y < bestY) {
            bestY = y, bestX = x, best = i;
        }
    }
    if (!best) return std::nullopt;
    *nodeIndex = *best;
    return std::make_pair(bestX, bestY);
}

void GlyphAtlas::Place(PageState& state, size_t nodeIndex, int x, int y, int width, int height) {
    auto& sky = state.skyline;
    sky.insert(sky.begin() + static_cast<std::ptrdiff_t>(nodeIndex),
               SkylineNode{x, y + height, width});
    // Trim or drop the nodes now covered by the new one.
    for (size_t i = nodeIndex + 1; i < sky.size();) {
        const int coveredTo = sky[nodeIndex].x + sky[nodeIndex].width;
        if (sky[i].x >= coveredTo) break;
        // Placing 25 by 5 at x 20, y 4 covers up to x 45, so an old node at x 20 of width 30
        // shrinks to x 45, width 5.
        const int shrink = coveredTo - sky[i].x;
        if (sky[i].width <= shrink) {
            sky.erase(sky.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            sky[i].x += shrink;
            sky[i].width -= shrink;
            break;
        }
    }
    // Joins neighbours of equal height to keep the list short. The index stays put after a join
    // because the wider node may also match the next one.
    for (size_t i = 0; i + 1 < sky.size();) {
        if (sky[i].y == sky[i + 1].y) {
            sky[i].width += sky[i + 1].width;
            sky.erase(sky.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
}

std::optional<AtlasRegion> GlyphAtlas::Add(int width, int height, const uint8_t* pixels,
                                           int pitch) {
    // Empty bitmaps, such as a space, are turned away before they can open a page.
    if (width <= 0 || height <= 0 || pixels == nullptr) return std::nullopt;
    const int paddedW = width + 2 * _padding;
    const int paddedH = height + 2 * _padding;

    int page = -1;
    size_t node = 0;
    std::pair<int, int> pos{0, 0};
    // Stops at the first page with room, so node still refers to that page's skyline.
    for (size_t p = 0; p < _pages.size() && page < 0; ++p) {
        if (auto found = FindPosition(_states[p], _pages[p].width, _pages[p].height, paddedW,
                                      paddedH, &node)) {
            page = static_cast<int>(p);
            pos = *found;
        }
    }
    if (page < 0) {
        // A bitmap larger than the usual page gets a page of its own size: with page size 64 and
        // padding 1, 100 by 20 opens a page of 102 by 64.
        page = AddPage(std::max(_pageSize, paddedW), std::max(_pageSize, paddedH));
        auto found = FindPosition(_states[page], _pages[page].width, _pages[page].height, paddedW,
                                  paddedH, &node);
        if (!found) return std::nullopt;  // cannot happen: the page is big enough
        pos = *found;
    }
    Place(_states[page], node, pos.first, pos.second, paddedW, paddedH);

    // Taken only after AddPage, which can move the pages in memory.
    Page& target = _pages[page];
    const int x0 = pos.first + _padding;
    const int y0 = pos.second + _padding;
    for (int row = 0; row < height; ++row) {
        // Pages store the top row first. A negative pitch means the source stores the bottom row
        // first, so with height 3 and pitch -8 the top row is read from offset 16.
        const uint8_t* src = pitch >= 0
                                 ? pixels + static_cast<ptrdiff_t>(row) * pitch
                                 : pixels + static_cast<ptrdiff_t>(height - 1 - row) * -pitch;
        std::memcpy(&target.pixels[static_cast<size_t>(y0 + row) * target.width + x0], src,
                    static_cast<size_t>(width));
    }
    ++target.version;
    ++_version;
    target.dirty = true;

    AtlasRegion region;
    region.page = page;
    region.x = x0;
    region.y = y0;
    region.width = width;
    region.height = height;
    // Divided by the page's own size, since an oversized page differs from the usual one.
    region.uv = Engine::Rect(
        static_cast<float>(x0) / target.width, static_cast<float>(y0) / target.height,
        static_cast<float>(width) / target.width, static_cast<float>(height) / target.height);
    return region;
}

}  // namespace Text
