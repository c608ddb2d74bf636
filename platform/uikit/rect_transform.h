// RectTransform: the transform of a UI object. On top of position, rotation
// and scale it places a rectangle relative to its parent's rectangle:
// anchors (normalised points of the parent's rect), a pivot (normalised point
// of its own rect), the anchored position (the pivot's offset from the anchor
// reference point) and the size delta (its size minus the anchors' spread).
//
// The local position stays the truth, as for any transform: the anchored
// position is read from it, so moving the object by its local or world
// position moves its rect too. When a rect changes size, the children keep
// their anchored positions (their local positions follow), and stretched
// children change size with it.
//
// A RectTransform whose parent has no rect (a plain transform, or none)
// treats the parent's rect as an empty one at its origin.
//
// Make UI objects with GameObject::Create<RectTransform>(name, parent), or
// swap one in with AddComponent<RectTransform>(). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/anim/animatable_properties.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace UiKit {

// Told when the rect of its object's RectTransform changes size or shape
// (its local rect, not its position). Called synchronously from the change.
class IRectTransformListener {
  public:
    virtual ~IRectTransformListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Engine::Transform, public Anim::IAnimatableProperties {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    ~RectTransform() override;

    // Setters refuse values that are not finite with a logged error and keep
    // the previous value.
    Engine::Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Engine::Vector2 value);
    Engine::Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Engine::Vector2 value);
    // Both anchors at once (one change instead of two).
    void SetAnchors(Engine::Vector2 min, Engine::Vector2 max);
    Engine::Vector2 pivot() const { return _pivot; }
    void SetPivot(Engine::Vector2 value);

    Engine::Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Engine::Vector2 value);
    // With the local z.
    Engine::Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Engine::Vector3 value);

    Engine::Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Engine::Vector2 value);

    // The lower-left and upper-right corners' offsets from their anchors.
    Engine::Vector2 offsetMin() const;
    void SetOffsetMin(Engine::Vector2 value);
    Engine::Vector2 offsetMax() const;
    void SetOffsetMax(Engine::Vector2 value);

    // The rect in this transform's own space: (x, y) is its lower-left
    // corner, so the pivot is at the origin.
    Engine::Rect rect() const;
    // The corners in this transform's space / in world space, in the order
    // bottom-left, top-left, top-right, bottom-right.
    std::array<Engine::Vector3, 4> GetLocalCorners() const;
    std::array<Engine::Vector3, 4> GetWorldCorners() const;
    // The world-space bounds of the world corners (x and y only).
    Engine::Rect worldRect() const;

    // Sets the size along one axis, keeping the anchors (sizeDelta follows).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of the parent, `inset` away from it, with
    // the given size along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rect transform, or null.
    RectTransform* parentRectTransform() const;

    // The rect transform of a game object, or null when it has a plain one.
    static RectTransform* Of(const Engine::GameObject& gameObject);

    // Animation clips: "m_AnchoredPosition.x/y", "m_SizeDelta.x/y",
    // "m_AnchorMin.x/y", "m_AnchorMax.x/y" and "m_Pivot.x/y".
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;

  protected:
    void CopyFrom(const Engine::Transform& previous) override;

  private:
    // The anchor reference point, in the parent's space, for a parent rect.
    Engine::Vector2 AnchorReference(const Engine::Rect& parentRect) const;
    Engine::Rect RectFor(Engine::Vector2 parentSize) const;
    Engine::Rect ParentRect() const;
    // Called after this rect may have changed from `previous`: moves the
    // children so they keep their anchored positions, recursively.
    void PropagateRectChange(const Engine::Rect& previous);
    void PlaceAt(Engine::Vector2 anchored, const Engine::Rect& parentRect);
    void RectChanged();

    Engine::Vector2 _anchorMin{0.5f, 0.5f};
    Engine::Vector2 _anchorMax{0.5f, 0.5f};
    Engine::Vector2 _pivot{0.5f, 0.5f};
    Engine::Vector2 _sizeDelta{100.0f, 100.0f};
    // The rect as the children last saw it.
    Engine::Rect _lastRect{-50.0f, -50.0f, 100.0f, 100.0f};
    // rect() as last computed, valid while no rect anywhere changed and the
    // parent is the same.
    mutable Engine::Rect _cachedRect;
    mutable uint64_t _cacheEpoch = 0;
    mutable const Engine::Transform* _cacheParent = nullptr;
    static inline uint64_t s_rectEpoch = 1;
};

}  // namespace UiKit
