// UiSystem: the UI toolkit's per-runtime state (a Runtime service). It knows
// the screen, the enabled canvases, the layouts waiting for a rebuild and the
// glyph textures of the fonts texts draw with, and it runs the UI's part of
// every frame from a Render-phase hook:
//
//   1. each root canvas places its rect (screen-space canvases follow the
//      screen or their camera, with their scaler's factor);
//   2. layouts marked for rebuild are rebuilt (LayoutRebuilder), then texts
//      whose layout is dirty are laid out;
//   3. when a gfx Device exists, every canvas is drawn (UiRenderer): camera
//      and world-space canvases by ascending camera depth, then sorting
//      order, each into its camera's target; then the screen-space overlay
//      canvases by ascending sorting order, on top.
//
// The hook runs at order kRenderOrder, after the scene's cameras have drawn
// (they hook in at the default order): canvases seen through a camera are
// drawn over everything cameras drew that frame, not between two cameras.
//
// Lists are never changed while dispatched: drawing and the layout and text
// queues work on snapshots. Made on first use (the first canvas that is
// enabled makes it), together with the EventSystem. Layout marks made before
// it exists are dropped. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/fwd.h"

namespace Engine {
class Runtime;
}
namespace Gfx {
class Texture2D;
}
namespace Text {
class FontAsset;
}

namespace UiKit {

class UiSystem {
  public:
    static constexpr int kRenderOrder = 1000;

    explicit UiSystem(Engine::Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The service of the current runtime, made on first use. Throws
    // Engine::NoRuntimeError without a runtime.
    static UiSystem& Current();
    // The service when it exists; never makes it (safe during teardown).
    static UiSystem* TryCurrent();

    // The screen in pixels: the override when set, else the gfx Device's
    // screen when a Device exists, else the size DeviceService would make. Screen-space
    // overlay canvases cover it and pointer positions are read in it.
    Engine::Vector2 screenSize() const;
    // Sizes below 1 are refused with a logged error.
    void SetScreenSize(int width, int height);
    void ClearScreenSizeOverride() { _screenOverride.reset(); }

    // Enabled canvases, in the order they were enabled. Root canvases (no
    // enabled canvas above them) are the ones drawn and ray cast.
    std::vector<Canvas*> RootCanvases() const;
    // Root canvases front first: overlay canvases (and camera canvases
    // without a camera) by descending sorting order, then the others by
    // descending camera depth, then descending sorting order.
    std::vector<Canvas*> CanvasesFrontToBack() const;

    // Runs steps 1 and 2 of the frame now (the renderer and ray casts call it).
    void UpdateCanvases();
    // Draws every canvas now; does nothing without a Device.
    void Render();

    UiRenderer& renderer();

    // The texture that shows a glyph atlas page of a font: made on first
    // request, its pixels refreshed from the page when the page's version
    // changes (SyncGlyphTextures, run before each canvas draws).
    std::shared_ptr<Gfx::Texture2D> GlyphPageTexture(const std::shared_ptr<Text::FontAsset>& font,
                                                     int page);
    void SyncGlyphTextures();
    size_t glyphTextureCount() const { return _glyphTextures.size(); }

    // A counter of changes to UI hierarchies (objects activated, moved or
    // reordered, UI components enabled or disabled); canvases rebuild their
    // lists of graphics when it moves. Process-wide, main thread.
    static uint64_t hierarchyVersion() { return s_hierarchyVersion; }
    static void MarkHierarchyChanged() { ++s_hierarchyVersion; }

    // Layout roots waiting for a rebuild (LayoutRebuilder).
    void QueueLayoutRebuild(RectTransform& root);
    void RebuildQueuedLayouts();
    bool rebuildingLayout() const { return _rebuildingLayout; }
    void SetRebuildingLayout(bool value) { _rebuildingLayout = value; }

    // Texts whose layout is dirty, laid out in the frame's UI update (after
    // the layouts, so they see their final rects).
    void QueueTextLayout(TextComponent& text);
    void LayOutQueuedTexts();

  private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void OnRender();

    Engine::Runtime& _runtime;
    std::optional<std::pair<int, int>> _screenOverride;
    std::vector<Canvas*> _canvases;
    std::vector<Engine::Ref<RectTransform>> _layoutQueue;
    std::vector<Engine::Ref<TextComponent>> _textQueue;
    bool _rebuildingLayout = false;
    std::unique_ptr<UiRenderer> _renderer;

    struct GlyphTexture {
        std::weak_ptr<Text::FontAsset> font;
        int page = 0;
        uint64_t version = 0;
        std::shared_ptr<Gfx::Texture2D> texture;
    };
    std::map<std::pair<uint64_t, int>, GlyphTexture> _glyphTextures;

    Engine::FrameLoop::HookHandle _renderHook;

    static inline uint64_t s_hierarchyVersion = 1;
};

}  // namespace UiKit
