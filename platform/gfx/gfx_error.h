// The exceptions of the gfx module. Each names what failed (the asset,
// shader or GL object) so a log line is enough to find the cause.
#pragma once

#include <stdexcept>
#include <string>

namespace Gfx {

class GfxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No EGL display or GL context could be made; carries the EGL error code.
class DeviceError : public GfxError {
  public:
    DeviceError(const std::string& what, int eglError);
    int eglError() const { return _eglError; }

  private:
    int _eglError;
};

// A gfx call made while no Device exists.
class NoDeviceError : public GfxError {
  public:
    NoDeviceError() : GfxError("no gfx Device exists") {}
};

// Image bytes that do not decode, or pixels that do not encode.
class ImageError : public GfxError {
  public:
    ImageError(const std::string& assetName, const std::string& reason);
    const std::string& assetName() const { return _assetName; }

  private:
    std::string _assetName;
};

// A shader that is unknown, fails to compile or fails to link.
class ShaderError : public GfxError {
  public:
    ShaderError(const std::string& shaderName, const std::string& reason,
                const std::string& infoLog = {});
    const std::string& shaderName() const { return _shaderName; }
    const std::string& infoLog() const { return _infoLog; }

  private:
    std::string _shaderName;
    std::string _infoLog;
};

// A sprite sheet whose image or index is unusable.
class SpriteSheetError : public GfxError {
  public:
    SpriteSheetError(const std::string& sheetName, const std::string& reason);
    const std::string& sheetName() const { return _sheetName; }

  private:
    std::string _sheetName;
};

// "0x3008 (EGL_BAD_DISPLAY)".
std::string EglErrorName(int eglError);

}  // namespace Gfx
