// Layout inputs: what an object asks of the layout (ILayoutElement, answered
// by texts, images, layout groups and LayoutElement), and LayoutElement, the
// component that states or overrides those sizes by hand.
//
// A size of -1 means "no preference": the other layout elements of the
// object answer instead. Among the elements of one object the highest
// layoutPriority that states a value wins, the largest value among equals.
#pragma once

#include "platform/engine/component.h"

namespace UiKit {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called before the sizes are read: horizontal first (children before
    // parents), then vertical, so a height may depend on the width just set.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class LayoutElement : public Engine::Component, public ILayoutElement {
  public:
    // Left out of its parent's layout group.
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);

    // -1 leaves the size to the object's other layout elements. A value that
    // is not finite is refused with a logged error.
    float minWidth() const override { return _minWidth; }
    void SetMinWidth(float value) { Set(_minWidth, value, "minWidth"); }
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float value) { Set(_minHeight, value, "minHeight"); }
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value) { Set(_preferredWidth, value, "preferredWidth"); }
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value) { Set(_preferredHeight, value, "preferredHeight"); }
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value) { Set(_flexibleWidth, value, "flexibleWidth"); }
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value) { Set(_flexibleHeight, value, "flexibleHeight"); }
    int layoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int value);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(float& field, float value, const char* what);
    void MarkDirty();

    bool _ignoreLayout = false;
    float _minWidth = -1;
    float _minHeight = -1;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = -1;
    float _flexibleHeight = -1;
    int _layoutPriority = 1;
};

}  // namespace UiKit
