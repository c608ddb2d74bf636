/*
 * Turns EGL error codes into text and composes the messages of the module's exceptions. The
 * constructors hand the finished message to the base class, so what() is complete on its own, and
 * keep some of the parts for the accessors. DeviceError takes its wording from EglErrorName, which
 * joins the hex code to the symbol that EglErrorText looks up.
 */
#include "platform/gfx/gfx_error.h"

#include <cstdio>

namespace Gfx {

namespace {

const char* EglErrorText(int code) {
    switch (code) {
        case 0x3000:
            return "EGL_SUCCESS";
        case 0x3001:
            return "EGL_NOT_INITIALIZED";
        case 0x3002:
            return "EGL_BAD_ACCESS";
        case 0x3003:
            return "EGL_BAD_ALLOC";
        case 0x3004:
            return "EGL_BAD_ATTRIBUTE";
        case 0x3005:
            return "EGL_BAD_CONFIG";
        case 0x3006:
            return "EGL_BAD_CONTEXT";
        case 0x3007:
            return "EGL_BAD_CURRENT_SURFACE";
        case 0x3008:
            return "EGL_BAD_DISPLAY";
        case 0x3009:
            return "EGL_BAD_MATCH";
        case 0x300A:
            return "EGL_BAD_NATIVE_PIXMAP";
        case 0x300B:
            return "EGL_BAD_NATIVE_WINDOW";
        case 0x300C:
            return "EGL_BAD_PARAMETER";
        case 0x300D:
            return "EGL_BAD_SURFACE";
        case 0x300E:
            return "EGL_CONTEXT_LOST";
        // A code outside the table still reaches the reader, because EglErrorName prints the
        // number in front of this text.
        default:
            return "unknown EGL error";
    }
}

}  // namespace

std::string EglErrorName(int eglError) {
    // The longest result is eight hex digits: -1 becomes 0xFFFFFFFF, which is 10 characters plus
    // the terminator and fits.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(eglError));
    return std::string(hex) + " (" + EglErrorText(eglError) + ")";
}

DeviceError::DeviceError(const std::string& what, int eglError)
    : GfxError(what + ": " + EglErrorName(eglError)), _eglError(eglError) {}

ImageError::ImageError(const std::string& assetName, const std::string& reason)
    : GfxError("Image '" + assetName + "': " + reason), _assetName(assetName) {}

// The compiler or linker log starts on its own line, and with an empty log the message ends at the
// reason without a trailing newline.
ShaderError::ShaderError(const std::string& shaderName, const std::string& reason,
                         const std::string& infoLog)
    : GfxError("Shader '" + shaderName + "': " + reason + (infoLog.empty() ? "" : "\n" + infoLog)),
      _shaderName(shaderName),
      _infoLog(infoLog) {}

SpriteSheetError::SpriteSheetError(const std::string& sheetName, const std::string& reason)
    : GfxError("Sprite sheet '" + sheetName + "': " + reason), _sheetName(sheetName) {}

}  // namespace Gfx
