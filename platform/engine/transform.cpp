/*
 * Derives world matrices, rotations and scales lazily from local values and the parent chain, and
 * answers hierarchy queries from the game objects' own links. Setters store a local value and mark
 * the subtree dirty; the next world getter calls UpdateWorld, which refreshes the ancestors first
 * and caches the result. Reparenting and sibling moves are handed to the world.
 */
#include "platform/engine/transform.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/engine/world.h"

namespace Engine {

Transform::~Transform() = default;

void Transform::SetLocalPosition(Vector3 value) {
    _localPosition = value;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion value) {
    _localRotation = value;
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 value) {
    _localScale = value;
    MarkWorldDirty();
}

// Stopping at a dirty transform keeps repeated setters cheap between two reads. It is only correct
// because UpdateWorld never cleans a transform while its parent stays dirty.
void Transform::MarkWorldDirty() {
    // A dirty transform's descendants are dirty already.
    if (_worldDirty) return;
    _worldDirty = true;
    if (_gameObject)
        for (auto& child : _gameObject->_children)
            child->_transform->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    const GameObject* parentGo = _gameObject ? _gameObject->_parent : nullptr;
    if (parentGo) {
        const Transform& p = *parentGo->_transform;
        // Climbs to the nearest clean ancestor and refreshes downwards, so no clean transform is
        // left under a dirty one.
        p.UpdateWorld();
        // The parent's matrix stands on the left, so a local point passes through this transform
        // first and the parent's after it.
        _localToWorld = p._localToWorld * local;
        _worldRotation = p._worldRotation * _localRotation;
        _lossyScale = Vector3::Scale(p._lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldDirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    // Elements 12 to 14 are the matrix's translation, the place where the local origin lands.
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 value) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion value) {
    Transform* p = parent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    SetLocalRotation(p ? p->rotation().inverse() * value : value);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return localToWorldMatrix().MultiplyPoint(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return worldToLocalMatrix().MultiplyPoint(world);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return localToWorldMatrix().MultiplyVector(local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    return worldToLocalMatrix().MultiplyVector(world);
}

Transform* Transform::parent() const {
    // Needs a transform attached to an object; _gameObject is read unchecked here.
    GameObject* p = _gameObject->_parent;
    return p ? p->_transform : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    world().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::root() const {
    const GameObject* go = _gameObject;
    while (go->_parent)
        go = go->_parent;
    return *go->_transform;
}

int Transform::childCount() const {
    return static_cast<int>(_gameObject->_children.size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = _gameObject->_children;
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw std::out_of_range("Transform child index " + std::to_string(index) +
                                " is out of range for '" + _gameObject->_name + "' (" +
                                std::to_string(children.size()) + " children)");
    return *children[index]->_transform;
}

int Transform::GetSiblingIndex() const {
    return world().SiblingIndexOf(*_gameObject);
}

void Transform::SetSiblingIndex(int index) {
    world().SetSiblingIndex(*_gameObject, index);
}

void Transform::SetAsLastSibling() {
    // Relies on World::SetSiblingIndex clamping the index to the last position.
    world().SetSiblingIndex(*_gameObject, INT32_MAX);
}

// Takes one path part per turn and never backtracks. For "Panel/Button" the first part is
// characters 0 to 4, start becomes 6, and the second part runs to the end because no slash is
// left.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = _gameObject;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Rejects an empty path and a leading, trailing or doubled slash. After "Panel/" start
        // equals the path's length, for which substr gives an empty view instead of throwing.
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) return current->_transform;
        start = slash + 1;
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const GameObject* go = _gameObject; go; go = go->_parent)
        if (go == ancestor._gameObject) return true;
    return false;
}

// Only local values carry over; the cached world values are recomputed on the next read.
void Transform::CopyFrom(const Transform& previous) {
    _localPosition = previous._localPosition;
    _localRotation = previous._localRotation;
    _localScale = previous._localScale;
    MarkWorldDirty();
}

}  // namespace Engine
