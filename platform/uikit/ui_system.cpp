/*
 * Keeps the list of canvases and drives them once per frame from a render hook. UpdateCanvases
 * settles sizes, layouts and texts, and Render then paints the root canvases back to front through
 * one shared context. Work that components put off waits in two queues of weak references, so an
 * object destroyed in the meantime is passed over. It also owns the textures that mirror font
 * atlas pages: GlyphPageTexture creates them, and SyncGlyphTextures brings their pixels up to date
 * before a canvas is drawn.
 */
#include "platform/uikit/ui_system.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/texture_2d.h"
#include "platform/text/font_asset.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "platform/uikit/ui_renderer.h"

namespace UiKit {

UiSystem::UiSystem(Engine::Runtime& runtime) : _runtime(runtime) {
    // Pointers and the over-UI test come with the first canvas.
    runtime.Service<EventSystem>();
    _renderHook = runtime.loop().AddHook(
        Engine::Phase::Render, [this] { OnRender(); }, kRenderOrder);
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() {
    return Engine::Runtime::Current().Service<UiSystem>();
}

UiSystem* UiSystem::TryCurrent() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    return rt ? rt->FindService<UiSystem>() : nullptr;
}

// An override wins over the device's screen, and without a device the default options supply the
// size, so layout can run before anything can be drawn.
Engine::Vector2 UiSystem::screenSize() const {
    if (_screenOverride) return {float(_screenOverride->first), float(_screenOverride->second)};
    if (Gfx::Device* device = Gfx::Device::TryCurrent())
        return {float(device->screenWidth()), float(device->screenHeight())};
    const Gfx::DeviceOptions options = Gfx::DeviceService::DefaultOptions();
    return {float(options.screenWidth), float(options.screenHeight)};
}

void UiSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Engine::Log::Error("[UiKit] screen size " + std::to_string(width) + " x " +
                           std::to_string(height) + " refused: both sides must be at least 1");
        // A refused size leaves the earlier override, if there was one, in place.
        return;
    }
    _screenOverride = std::make_pair(width, height);
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice keeps the first position, which matters because list order breaks ties in
    // CanvasesFrontToBack.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    return roots;
}

std::vector<Canvas*> UiSystem::CanvasesFrontToBack() const {
    std::vector<Canvas*> roots = RootCanvases();
    // The sort below is stable, so reversing first puts the later registered of two equal canvases
    // in front: A, B becomes B, A. Render reverses the result again and paints B over A.
    std::reverse(roots.begin(), roots.end());
    // Drawn through a camera: after that camera (and cameras of lower depth).
    auto depthOf = [](Canvas* c) {
        auto view = c->CameraView();
        return view ? view->depth : 0.0f;
    };
    std::stable_sort(roots.begin(), roots.end(), [&](Canvas* a, Canvas* b) {
        const bool ao = !a->CameraView();
        const bool bo = !b->CameraView();
        // Canvases without a camera view come in front of those with one. Among the latter a
        // higher camera depth is nearer the front, and sorting order decides what is still equal.
        if (ao != bo) return ao;
        if (!ao && depthOf(a) != depthOf(b)) return depthOf(a) > depthOf(b);
        return a->sortingOrder() > b->sortingOrder();
    });
    return roots;
}

// The order matters: root rects give layouts their space, and layouts give texts the rects they
// are laid out in.
void UiSystem::UpdateCanvases() {
    for (Canvas* c : RootCanvases())
        c->UpdateRootRect();
    RebuildQueuedLayouts();
    LayOutQueuedTexts();
}

void UiSystem::QueueTextLayout(TextComponent& text) {
    _textQueue.emplace_back(text);
}

void UiSystem::LayOutQueuedTexts() {
    std::vector<Engine::Ref<TextComponent>> queue;
    // Swapping empties the member first, so a text queued during this loop waits for the next call
    // and does not disturb the iteration.
    queue.swap(_textQueue);
    for (const auto& ref : queue) {
        TextComponent* text = ref.Get();
        if (!text) continue;
        // Cleared before the update, and also for texts that are disabled now, so they can be
        // queued again later.
        text->_queued = false;
        if (text->isActiveAndEnabled() && text->layoutDirty()) text->ForceMeshUpdate();
    }
}

void UiSystem::QueueLayoutRebuild(RectTransform& root) {
    // A root is queued once however many changes ask for it, so it is rebuilt once per pass.
    for (const auto& queued : _layoutQueue)
        if (queued.Get() == &root) return;
    _layoutQueue.emplace_back(root);
}

void UiSystem::RebuildQueuedLayouts() {
    if (_rebuildingLayout || _layoutQueue.empty()) return;
    // A snapshot: marks made by the rebuild itself are ignored anyway.
    std::vector<Engine::Ref<RectTransform>> queue;
    queue.swap(_layoutQueue);
    for (const auto& ref : queue) {
        RectTransform* root = ref.Get();
        // Destroyed or inactive roots are dropped from the queue, not kept for a later pass.
        if (!root || !root->gameObject().activeInHierarchy()) continue;
        LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    }
}

void UiSystem::OnRender() {
    UpdateCanvases();
    Render();
}

UiRenderer& UiSystem::renderer() {
    if (!_renderer) _renderer = std::make_unique<UiRenderer>();
    return *_renderer;
}

void UiSystem::Render() {
    Gfx::Device* device = Gfx::Device::TryCurrent();
    if (!device) return;
    std::vector<Canvas*> order = CanvasesFrontToBack();
    if (order.empty()) return;
    // Painting goes back to front, so nearer canvases cover those behind them.
    std::reverse(order.begin(), order.end());
    Gfx::RenderContext context(*device);
    for (Canvas* canvas : order)
        renderer().RenderCanvas(*canvas, context);
}

// Returns the texture for one atlas page, creating it on first request and reusing it for the same
// font id and page. Returns null for a null font or a page out of range. The glyph pixels are not
// copied here; SyncGlyphTextures does that.
std::shared_ptr<Gfx::Texture2D> UiSystem::GlyphPageTexture(
    const std::shared_ptr<Text::FontAsset>& font, int page) {
    if (!font) return nullptr;
    const auto& pages = font->atlas().pages();
    if (page < 0 || page >= int(pages.size())) return nullptr;
    auto key = std::make_pair(font->id(), page);
    auto it = _glyphTextures.find(key);
    if (it == _glyphTextures.end()) {
        GlyphTexture entry;
        entry.font = font;
        entry.page = page;
        entry.texture = std::make_shared<Gfx::Texture2D>(
            pages[page].width, pages[page].height, Gfx::TextureFormat::R8,
            font->faceInfo().familyName + " glyphs " + std::to_string(page));
        it = _glyphTextures.emplace(key, std::move(entry)).first;
    }
    return it->second.texture;
}

void UiSystem::SyncGlyphTextures() {
    for (auto it = _glyphTextures.begin(); it != _glyphTextures.end();) {
        // The entry does not keep its font alive. Once the font is gone, its texture entry is
        // removed, and erase supplies the next iterator.
        std::shared_ptr<Text::FontAsset> font = it->second.font.lock();
        if (!font) {
            it = _glyphTextures.erase(it);
            continue;
        }
        GlyphTexture& entry = it->second;
        const auto& page = font->atlas().pages()[entry.page];
        // A page is uploaded only when its version has moved on, so unchanged atlases cost one
        // comparison per page.
        if (page.version != entry.version) {
            entry.texture->SetPixelData(page.pixels);
            entry.version = page.version;
            font->atlas().ClearDirty(entry.page);
        }
        ++it;
    }
}

}  // namespace UiKit
