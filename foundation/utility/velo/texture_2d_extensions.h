// Makes a texture round: every pixel farther than radius - 1 from the centre
// (width / 2, height / 2), measured from its integer indices, becomes
// transparent black; then the pixels are uploaded. Works on any texture type
// with width(), height(), SetPixel(x, y, Engine::Color) and Apply().
#pragma once

#include <cmath>

#include "platform/engine/math.h"

namespace Mirelo::Utility::Velo {

template <class T>
concept WritableTexture = requires(T& texture, int x, int y, Engine::Color color) {
    {texture.width()};
    {texture.height()};
    texture.SetPixel(x, y, color);
    texture.Apply();
};

class Texture2DExtensions {
  public:
    template <WritableTexture Texture>
    static void MakeTextureRound(Texture& texture, float radius) {
        const int width = static_cast<int>(texture.width());
        const int height = static_cast<int>(texture.height());
        const float cx = width * 0.5f, cy = height * 0.5f;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (std::hypot(x - cx, y - cy) > radius - 1)
                    texture.SetPixel(x, y, Engine::Color(0, 0, 0, 0));
            }
        }
        texture.Apply();
    }
};

}  // namespace Mirelo::Utility::Velo
