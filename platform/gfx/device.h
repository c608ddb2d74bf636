// The GL device: one EGL display and OpenGL ES 3.0 context, current on the
// thread that made it (the main thread), and the offscreen "screen" that
// stands in for the device's display. One Device exists at a time; textures,
// meshes, shaders and render textures are made on it and reach it through
// Device::Current(). Works with or without an Engine::Runtime (see
// DeviceService for the per-runtime form).
//
// Main thread only: every GL call, and every gfx object that holds GL state,
// must be used on the thread that made the Device. GL objects dropped on
// another thread are deleted on the main thread by CollectGarbage().
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/fwd.h"

namespace Gfx {

namespace detail {
class EglContext;
enum class GlKind;
}  // namespace detail

struct DeviceOptions {
    // Size of the offscreen screen in pixels (a phone in portrait by default).
    int screenWidth = 1080;
    int screenHeight = 2340;
    bool screenDepth = true;
    int glesMajorVersion = 3;
    int glesMinorVersion = 0;
    // EGL platform of the display: EGL_PLATFORM_SURFACELESS_MESA, which draws
    // without a window system or display server.
    unsigned eglPlatform = 0x31DD;
    // Mesa's on-disk cache of compiled shaders (MESA_SHADER_CACHE_DISABLE),
    // off unless the environment says otherwise.
    bool diskShaderCache = false;
};

// Counters of the work done since the last ResetStats().
struct FrameStats {
    int drawCalls = 0;
    int instancedDrawCalls = 0;
    int64_t triangles = 0;
    int renderTargetChanges = 0;
};

class Device {
  public:
    // Makes the display and context and makes the context current here.
    // Throws DeviceError (with the EGL error code) when that fails, and
    // GfxError while another Device exists.
    explicit Device(const DeviceOptions& options = {});
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Throws NoDeviceError when none exists.
    static Device& Current();
    static Device* TryCurrent();

    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }

    // The offscreen screen: the target of views that name no render texture.
    RenderTexture& screen() { return *_screen; }
    int screenWidth() const;
    int screenHeight() const;
    // Replaces the screen with one of the new size (its pixels are lost).
    void SetScreenSize(int width, int height);
    // The screen's pixels as a CPU texture (RGBA8).
    std::shared_ptr<Texture2D> CaptureScreen();

    const std::string& glVersion() const { return _glVersion; }
    const std::string& glRenderer() const { return _glRenderer; }

    FrameStats& stats() { return _stats; }
    const FrameStats& stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

    // Compiled shaders by name, compiled on first use from the shader library.
    // Throws ShaderError for an unknown name or a compile or link failure.
    std::shared_ptr<Shader> FindShader(std::string_view name);
    // Like FindShader, but logs the error and answers null, so a frame can go on.
    std::shared_ptr<Shader> TryFindShader(std::string_view name);

    // A 1x1 white texture, bound where a material names no texture.
    const std::shared_ptr<Texture2D>& whiteTexture() const { return _whiteTexture; }

    // Blocks until every queued GL command has run.
    void Finish();

    // Deletes the GL objects whose owners went away on other threads.
    void CollectGarbage();

    // Distinguishes this Device's GL names from those of earlier ones.
    uint64_t generation() const { return _generation; }

    // Internal: the buffer that carries per-instance matrices.
    unsigned InstanceBuffer();
    // Internal: a GL name whose owner went away off the main thread.
    void QueueRelease(detail::GlKind kind, unsigned name);

  private:
    std::thread::id _mainThread;
    uint64_t _generation;
    std::unique_ptr<detail::EglContext> _egl;
    std::string _glVersion, _glRenderer;
    bool _screenDepth = true;
    std::unique_ptr<RenderTexture> _screen;
    std::shared_ptr<Texture2D> _whiteTexture;
    std::unordered_map<std::string, std::shared_ptr<Shader>> _shaders;
    FrameStats _stats;
    unsigned _instanceBuffer = 0;

    std::mutex _pendingMutex;
    std::vector<std::pair<detail::GlKind, unsigned>> _pendingReleases;
};

namespace detail {
// The current Device, checked to be used on its main thread; `what` names the
// caller in the error. Throws NoDeviceError or GfxError.
Device& RequireDevice(std::string_view what);
}  // namespace detail

}  // namespace Gfx
