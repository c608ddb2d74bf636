// Forward declarations of the gfx module, for headers that only pass
// pointers or references around.
#pragma once

namespace Gfx {

class Device;
class DeviceService;
class Texture;
class Texture2D;
class RenderTexture;
class Mesh;
class Shader;
class Material;
class MaterialPropertyBlock;
class CommandBuffer;
class RenderContext;
class Sprite;
class SpriteSheet;
class SpriteBatcher;
struct Color32;
struct RectInt;
struct ViewParams;
struct SpriteDrawItem;

enum class TextureFormat;
enum class FilterMode;
enum class TextureWrapMode;
enum class BlendMode;
enum class ClearFlags;
enum class CameraEvent;

}  // namespace Gfx
