// Forward declarations of the scene graph, for headers that only pass
// pointers or references around.
#pragma once

namespace Engine {

class Object;
class GameObject;
class Component;
class Transform;
class Scene;
class SceneOperation;
class World;
struct ObjectId;
template <class T>
class Ref;
enum class LoadSceneMode : int;

}  // namespace Engine
