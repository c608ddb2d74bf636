// The resident diary's layout objects: each fills itself from its data,
// gives its data back on release (so the view can go back to a pool) and,
// on UpdateLayout, places its children and returns its own size in unscaled
// screen points. IDiaryLayoutObject<> takes no data, IDiaryLayoutObject<T>
// one T. The layout helpers place a rect at a top-left pivot and anchors.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace Assets {
class ObjectTemplate;
}
namespace Engine {
class Transform;
}
namespace UiKit {
class RectTransform;
}

namespace Mirelo::IslandScene {

template <class T = void>
class IDiaryLayoutObject {
  public:
    virtual ~IDiaryLayoutObject() = default;
    virtual void SetData(const T& data) = 0;
    virtual void ReleaseData() = 0;
    virtual Engine::Vector2 UpdateLayout() = 0;
};

template <>
class IDiaryLayoutObject<void> {
  public:
    virtual ~IDiaryLayoutObject() = default;
    virtual void SetData() = 0;
    virtual void ReleaseData() = 0;
    virtual Engine::Vector2 UpdateLayout() = 0;
};

struct DiaryLayout {
    // Pivot and anchors (0, 1), then the position and, when given, the size.
    static void PlaceTopLeft(UiKit::RectTransform& rect, Engine::Vector2 position);
    static void PlaceTopLeft(UiKit::RectTransform& rect, Engine::Vector2 position,
                             Engine::Vector2 size);
    // Pivot and anchors (1, 1) and the x position negated: the right-to-left
    // mirror of a top-left placement.
    static void MirrorToTopRight(UiKit::RectTransform& rect);
    // A created view under its parent: pivot and anchors (0, 1), scale 1.
    static void Adopt(UiKit::RectTransform& rect);

    // A view of type T made from `source` under `parent` and adopted; null,
    // logged under `logPrefix`, when the template is missing, fails or lacks
    // the view.
    template <class T>
    static T* Create(const std::shared_ptr<Assets::ObjectTemplate>& source,
                     Engine::Transform& parent, const std::string& logPrefix) {
        Engine::GameObject* object = Instantiate(source, parent, logPrefix);
        if (!object) return nullptr;
        if (T* view = object->GetComponent<T>()) return view;
        LacksView(*object, source, logPrefix);
        return nullptr;
    }

  private:
    static Engine::GameObject* Instantiate(const std::shared_ptr<Assets::ObjectTemplate>& source,
                                           Engine::Transform& parent, const std::string& logPrefix);
    // Destroys the object when it lacks the view.
    static void LacksView(Engine::GameObject& object,
                          const std::shared_ptr<Assets::ObjectTemplate>& source,
                          const std::string& logPrefix);
};

}  // namespace Mirelo::IslandScene
