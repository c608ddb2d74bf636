// Transform: position, rotation and scale of a game object relative to its
// parent, the world values derived from them, and the hierarchy operations
// (parent, children, sibling order, find by path).
//
// The hierarchy itself lives in the game objects; a transform is its view, so
// a subclass (a UI toolkit's rect transform) can replace an object's
// transform without touching its children: GameObject::Create<T>(...) makes
// an object with it, AddComponent<T>() swaps it in later, and CopyFrom says
// what carries over.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Engine {

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 value);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion value);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 value);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The parents' scales times the local scale, ignoring rotation's skew.
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotation only.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // Hierarchy.
    Transform* parent() const;
    // Null makes the object a root of its scene. With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local ones.
    // A parent that is the object itself or one of its descendants is refused
    // with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const;
    // Throws std::out_of_range for an index outside [0, childCount).
    Transform& GetChild(int index) const;
    // Index among the parent's children, or among the scene's roots.
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by a path of child names ("Panel/Button/Label"), each step
    // the first child of that name in sibling order, inactive ones included.
    Transform* Find(std::string_view path) const;
    // Whether this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;

  protected:
    // What a replacing transform takes over from the one it replaces.
    virtual void CopyFrom(const Transform& previous);
    // For subclasses that change the local values by other means.
    void InvalidateWorld() { MarkWorldDirty(); }

  private:
    friend class World;
    friend class GameObject;

    void MarkWorldDirty();
    void UpdateWorld() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();

    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable Vector3 _lossyScale = Vector3::one();
    mutable bool _worldDirty = true;  // when set, every descendant's is set too
};

}  // namespace Engine
