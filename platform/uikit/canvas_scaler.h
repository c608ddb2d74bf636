// CanvasScaler: the scale factor of the canvas on its object. With a constant
// pixel size it is `scaleFactor` as set (a host's density factor, for
// instance); scaled with the screen it follows the screen's size against a
// reference resolution, matching its width, its height or a logarithmic mix
// of the two (matchWidthOrHeight 0 = width, 1 = height), or expanding or
// shrinking to fit both. World-space canvases ignore it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace UiKit {

class CanvasScaler : public Engine::Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode);
    // Taken as given, 0 included; the canvas falls back to 1 (with a logged
    // warning) while the factor is not a positive finite number.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value);
    Engine::Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Engine::Vector2 value);
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return _match; }
    // Clamped to [0, 1].
    void SetMatchWidthOrHeight(float value);
    // Sprite pixels per canvas unit are sprite.pixelsPerUnit / this.
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);

    // The factor for a screen (or camera viewport) of that size in pixels.
    float ComputeScaleFactor(Engine::Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Changed();

    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Engine::Vector2 _referenceResolution{800, 600};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0;
    float _referencePixelsPerUnit = 100;
};

}  // namespace UiKit
