// Internal to the gfx module: the EGL display and GL ES context a Device draws
// with. This build makes a display on Mesa's surfaceless platform, so it needs
// no window system; a device build puts its window-surface code here too.
// Main thread only.
#pragma once

namespace Gfx::detail {

class EglContext {
  public:
    // Throws DeviceError (with the EGL error code) when the display cannot be
    // made or initialised, or no context of that version can be made current.
    EglContext(unsigned platform, int glesMajor, int glesMinor, bool diskShaderCache);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

  private:
    void Destroy();

    // EGLDisplay and EGLContext, kept opaque so this header needs no EGL headers.
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace Gfx::detail
