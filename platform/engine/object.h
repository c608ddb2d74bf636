// The base of everything the scene graph owns (game objects, components,
// scenes): a slot in the process-wide handle table, which is what makes
// generation-checked handles (ref.h) possible, and the engine-wide destroy,
// persistence and instantiate calls that scene code reaches unqualified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/fwd.h"

namespace Engine {

// Index and generation of a slot in the handle table. A slot's generation
// moves on whenever its object goes, and the table lives for the whole
// process, so an id never names two objects, across runtimes too.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return index == 0; }
    // Unique for the life of the process; never reused.
    constexpr uint64_t key() const { return (uint64_t{generation} << 32) | index; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// The process-wide slot table. Never reset. IsAlive is lock-free and safe on
// any thread; Allocate and Release take a lock.
namespace ObjectSlots {
ObjectId Allocate();
void Release(ObjectId id);
bool IsAlive(ObjectId id);
// Slots in use, for tests and benchmarks.
size_t LiveCount();
}  // namespace ObjectSlots

// Readable (demangled) name of a type, for messages.
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

class Object {
  public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return _id; }
    // False once destruction has taken effect. The memory of a destroyed
    // object stays valid until the end of the frame; across frames hold a Ref.
    bool IsAlive() const { return ObjectSlots::IsAlive(_id); }
    // Type and name, for log lines and errors.
    virtual std::string DebugName() const;

    // Marks a game object or component for destruction at the end of the
    // frame (the Cleanup phase). Null or already marked: nothing.
    static void Destroy(Object* obj);
    static void Destroy(Object& obj) { Destroy(&obj); }
    // Destroys at once: callbacks run and handles turn dead before it returns.
    static void DestroyImmediate(Object* obj);
    static void DestroyImmediate(Object& obj) { DestroyImmediate(&obj); }
    // Moves the root of the object's hierarchy into the scene that is never
    // unloaded.
    static void DontDestroyOnLoad(Object* obj);
    static void DontDestroyOnLoad(Object& obj) { DontDestroyOnLoad(&obj); }
    // A new instance of a registered object template (template_registry.h)
    // under `parent`, or a root of the active scene when null.
    static GameObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);

  protected:
    Object();

  private:
    friend class World;
    void ReleaseId();

    ObjectId _id;
};

}  // namespace Engine
