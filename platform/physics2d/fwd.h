// Forward declarations of the 2D physics module, for headers that only pass
// colliders, rays or hits by reference or pointer.
#pragma once

namespace Physics2D {

struct Ray;
struct RaycastHit2D;
struct LayerMask;
class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class IPointerColliderHandler;
struct PointerState;
class PointerColliderDispatcher;

}  // namespace Physics2D
