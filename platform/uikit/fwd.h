// Forward declarations of the UI toolkit, for headers that only pass its
// components and services around by pointer or reference.
#pragma once

namespace UiKit {

class RectTransform;
class Canvas;
class CanvasScaler;
class CanvasGroup;
class Graphic;
class Image;
class TextComponent;
class RectMask2D;
class RoundedCorners;
class LayoutElement;
class LayoutGroup;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
class ContentSizeFitter;
class ScrollRect;
class EventSystem;
class UiSystem;
class UiRenderer;
class UiGeometry;
class ILayoutElement;
struct PointerEventData;
struct RaycastResult;
struct CanvasCameraView;

enum class RenderMode;

}  // namespace UiKit
