// IShaderVariantCollection: the shader variants the start-up object's scene
// hands it to compile ahead of their first use, so the first draw of a
// material does not stall a frame. Rendering lives outside core, so the
// scene wraps its collection in this interface.
#pragma once

namespace Mirelo {

class IShaderVariantCollection {
  public:
    virtual ~IShaderVariantCollection() = default;

    // Compiles every variant of the collection now.
    virtual void WarmUp() = 0;
};

}  // namespace Mirelo
