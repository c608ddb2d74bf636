// Forward declarations of the gfx scene components, for headers that only
// pass pointers or references around.
#pragma once

namespace Gfx {

class Camera;
class Renderer;
class SpriteRenderer;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class RenderCollector;
class SceneRenderer;
struct RenderStats;

}  // namespace Gfx
