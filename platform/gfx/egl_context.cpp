#include "platform/gfx/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include "platform/gfx/gfx_error.h"

namespace Gfx::detail {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[length] == '\0' || p[length] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// Mesa unloads its driver when the last display is terminated, while the
// driver's LLVM back end still holds allocations; the next Device would load
// it all again. Keeping the loaded driver mapped makes later Devices cheap and
// leaves those allocations reachable, so leak checkers stay quiet.
void PinLoadedDriver() {
#ifdef __linux__
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find("_dri.so") == std::string::npos) continue;
        // RTLD_NOLOAD: only marks the library already loaded; loads nothing new.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return;
    }
#endif
}

}  // namespace

EglContext::EglContext(unsigned platform, int glesMajor, int glesMinor, bool diskShaderCache) {
#ifdef __linux__
    // Mesa keeps compiled shaders in a cache under the home folder, written by
    // a background thread. Our shaders are few and small, so it saves little,
    // and a headless run (tests, CI) should not write outside its own folders.
    // A value the user set stays.
    if (!diskShaderCache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
    // EGL 1.5 has eglGetPlatformDisplay; the EXT entry point covers older loaders.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        throw DeviceError("EGL has no eglGetPlatformDisplayEXT", eglGetError());
    }
    EGLDisplay display =
        getPlatformDisplay(static_cast<EGLenum>(platform), EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", platform);
        throw DeviceError(std::string("Could not make an EGL display on platform ") + hex,
                          eglGetError());
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        throw DeviceError("Could not initialise the EGL display", eglGetError());
    }
    _display = display;
    PinLoadedDriver();

    try {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            throw DeviceError("EGL cannot bind the OpenGL ES API", eglGetError());
        }
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!HasExtension(extensions, "EGL_KHR_surfaceless_context")) {
            throw DeviceError("EGL display has no EGL_KHR_surfaceless_context", EGL_BAD_MATCH);
        }
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configCount = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) ||
            configCount == 0) {
            // Drawing goes to framebuffer objects only, so a context without a
            // config serves as well where the display offers that.
            if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
                throw DeviceError("EGL has no OpenGL ES 3 config", eglGetError());
            }
            config = EGL_NO_CONFIG_KHR;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, glesMajor,
                                            EGL_CONTEXT_MINOR_VERSION, glesMinor, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            throw DeviceError("Could not make an OpenGL ES " + std::to_string(glesMajor) + "." +
                                  std::to_string(glesMinor) + " context",
                              eglGetError());
        }
        _context = context;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            throw DeviceError("Could not make the GL context current", eglGetError());
        }
    } catch (...) {
        Destroy();
        throw;
    }
}

EglContext::~EglContext() {
    Destroy();
}

void EglContext::Destroy() {
    if (!_display) return;
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    eglTerminate(_display);
    eglReleaseThread();
    _context = nullptr;
    _display = nullptr;
}

}  // namespace Gfx::detail
