// Small helpers for screens whose layout is built in code: a rect under a
// parent at a size and anchored position, one stretched over its parent, an
// image on a new rect.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo::CodeLayout {

inline UiKit::RectTransform& Rect(const std::string& name, Engine::Transform& parent,
                                  Engine::Vector2 size = {0, 0},
                                  Engine::Vector2 position = {0, 0}) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, &parent);
    auto& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

inline UiKit::RectTransform& Stretched(const std::string& name, Engine::Transform& parent) {
    UiKit::RectTransform& rect = Rect(name, parent);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

inline UiKit::Image& Image(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
                           Engine::Vector2 position = {0, 0}) {
    return Rect(name, parent, size, position).gameObject().AddComponent<UiKit::Image>();
}

}  // namespace Mirelo::CodeLayout
