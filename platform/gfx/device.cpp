/*
 * Sets up and tears down the single GL device and hands it out through an atomic pointer. The
 * constructor makes the EGL context, publishes the pointer and only then makes the screen and
 * white texture, since gfx objects find their device through Device::Current(). The destructor
 * releases GL objects first, then the pointer, then the context. Shaders are kept by name after
 * their first lookup, and GL names released on other threads wait in a locked list until
 * CollectGarbage() deletes them.
 */
#include "platform/gfx/device.h"

#include <atomic>

#include "platform/engine/log.h"
#include "platform/gfx/egl_context.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/gl_handle.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

namespace detail {

std::mutex& DeviceMutex() {
    static std::mutex mutex;
    return mutex;
}

// A missing Device is reported before a wrong thread, because Current() throws first.
Device& RequireDevice(std::string_view what) {
    Device& device = Device::Current();
    if (!device.IsMainThread()) {
        throw GfxError(std::string(what) + " called off the main thread; GL is main-thread only");
    }
    return device;
}

}  // namespace detail

namespace {

std::atomic<Device*> g_current{nullptr};
// Starts at 1, so no Device has generation 0. A constructor that throws uses up a number too.
std::atomic<uint64_t> g_nextGeneration{1};

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString answers null on an error, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

Device::Device(const DeviceOptions& options)
    : _mainThread(std::this_thread::get_id()),
      _generation(g_nextGeneration.fetch_add(1)),
      _screenDepth(options.screenDepth) {
    {
        std::lock_guard lock(detail::DeviceMutex());
        if (g_current.load()) throw GfxError("a gfx Device exists already; one at a time");
    }
    // A throw here needs no undoing: g_current has not been set yet.
    _egl = std::make_unique<detail::EglContext>(options.eglPlatform, options.glesMajorVersion,
                                                options.glesMinorVersion, options.diskShaderCache);
    {
        std::lock_guard lock(detail::DeviceMutex());
        g_current = this;
    }
    try {
        _glVersion = GlString(GL_VERSION);
        _glRenderer = GlString(GL_RENDERER);
        // Instancing shaders read a per-instance matrix attribute (locations
        // 3 to 6); outside instanced draws it holds the identity.
        for (GLuint column = 0; column < 4; ++column) {
            // One column of the identity per location: column 0 puts (1, 0, 0, 0) at 3, column 3
            // puts (0, 0, 0, 1) at 6.
            GLfloat value[4] = {0, 0, 0, 0};
            value[column] = 1.0f;
            glVertexAttrib4fv(3 + column, value);
        }
        _screen =
            std::make_unique<RenderTexture>(options.screenWidth, options.screenHeight,
                                            TextureFormat::RGBA8, options.screenDepth, "screen");
        _whiteTexture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA8, "white");
        _whiteTexture->Fill({255, 255, 255, 255});
        MIRELO_GL_CHECK("Device setup");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the pointer is taken back
        // here. The members already made are destroyed next, the EGL context after the textures
        // because it is declared before them.
        std::lock_guard lock(detail::DeviceMutex());
        g_current = nullptr;
        throw;
    }
}

Device::~Device() {
    // Drops only the cache's references; a shader held elsewhere lives on.
    _shaders.clear();
    _whiteTexture.reset();
    _screen.reset();
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    // Last chance for names queued by other threads, while the context is still current.
    CollectGarbage();
    {
        std::lock_guard lock(detail::DeviceMutex());
        g_current = nullptr;
    }
    _egl.reset();
}

Device& Device::Current() {
    Device* device = g_current.load();
    if (!device) throw NoDeviceError();
    return *device;
}

Device* Device::TryCurrent() {
    return g_current.load();
}

int Device::screenWidth() const {
    return _screen->width();
}
int Device::screenHeight() const {
    return _screen->height();
}

void Device::SetScreenSize(int width, int height) {
    // An unchanged size keeps the pixels and any reference taken from screen().
    if (width == _screen->width() && height == _screen->height()) return;
    // The new screen is built before the old one is freed, so a throw leaves the old one in place.
    // References from screen() to the old one end here.
    _screen = std::make_unique<RenderTexture>(width, height, TextureFormat::RGBA8, _screenDepth,
                                              "screen");
}

std::shared_ptr<Texture2D> Device::CaptureScreen() {
    return _screen->ToTexture2D();
}

std::shared_ptr<Shader> Device::FindShader(std::string_view name) {
    std::string key(name);
    auto it = _shaders.find(key);
    if (it != _shaders.end()) return it->second;
    auto shader = Shader::FromLibrary(key);
    _shaders.emplace(key, shader);
    return shader;
}

std::shared_ptr<Shader> Device::TryFindShader(std::string_view name) {
    std::string key(name);
    auto it = _shaders.find(key);
    if (it != _shaders.end()) return it->second;
    try {
        return FindShader(name);
    } catch (const ShaderError& error) {
        // Logged once: later lookups answer null quietly.
        Engine::Log::Error(std::string("[gfx] ") + error.what());
        // The null entry makes the next lookup of this name return above without compiling again.
        _shaders.emplace(key, nullptr);
        return nullptr;
    }
}

void Device::Finish() {
    glFinish();
}

void Device::CollectGarbage() {
    std::vector<std::pair<detail::GlKind, unsigned>> pending;
    {
        std::lock_guard lock(_pendingMutex);
        // Swapping keeps the lock short: GL deletes run without it, and names queued meanwhile
        // wait for the next call.
        pending.swap(_pendingReleases);
    }
    for (auto [kind, name] : pending)
        detail::DeleteGlObject(kind, name);
}

unsigned Device::InstanceBuffer() {
    // GL never hands out buffer name 0, so 0 means not made yet.
    if (!_instanceBuffer) glGenBuffers(1, &_instanceBuffer);
    return _instanceBuffer;
}

void Device::QueueRelease(detail::GlKind kind, unsigned name) {
    std::lock_guard lock(_pendingMutex);
    // Makes no GL call, so any thread may do this. The kind is stored because a texture and a
    // buffer can have the same number.
    _pendingReleases.emplace_back(kind, name);
}

}  // namespace Gfx
