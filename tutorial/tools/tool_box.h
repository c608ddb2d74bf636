// ToolBox: what the tutorial scripts show over the module. Pointing fingers,
// dialogue bubbles and onboarding pages are drawn by the host: each becomes
// an overlay request on the host request channel ("TUTORIAL_FINGER",
// "TUTORIAL_DIALOGUE", "TUTORIAL_PAGES", payload {"data": ...}), and the
// returned stream yields the host's {"result": bool} once the user has gone
// through the overlay, then completes. The only overlay the module draws
// itself is PresentUI's: an object template shown until a signal.
//
//   co_await Rx::ToTask(ToolBox::PresentDialog({localization.GetLocalizedString(key)}));
//
// Nothing is sent before the stream is subscribed, and there is no timeout.
// Replies arrive on a host thread; the streams deliver them on the main
// thread, so a script that waits on one goes on there. A reply that is not
// JSON fails the stream.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/object_template.h"
#include "platform/engine/fwd.h"
#include "platform/engine/math.h"
#include "platform/json/json.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "tutorial/tools/page.h"

namespace Mirelo::Tutorial::Tools {

class IRequestBroker;

class ToolBox {
  public:
    ToolBox() = delete;

    // The overlay kinds.
    enum class Type : int { FINGER = 0, DIALOG = 1, PAGES = 2 };
    // The gesture the finger shows.
    enum class FingerType : int { ONCE = 0, TWICE = 1, SWIPE = 2 };

    // One overlay: its kind and what goes to the host as "data".
    struct Request {
        Type type = Type::FINGER;
        Json::Value data;
    };

    // A finger at `point`, in fractions of the screen from its top-left
    // corner (see ToNativeScreenPointInPercentage); `angle` goes unchanged.
    static Rx::Observable<bool> PointFingerAt(Engine::Vector2 point, FingerType fingerType,
                                              float angle);
    // One bubble with the phrases in order, an empty line between two. No
    // phrase fails the stream and sends nothing.
    static Rx::Observable<bool> PresentDialog(const std::vector<std::string>& phrases);
    static Rx::Observable<bool> PresentPages(const std::vector<Page>& pages);

    // Instantiates `origin` under `parent`, hands the new object to
    // `callback` before returning, and destroys it at the first value of
    // `onComplete`, which is returned. The caller waits by subscribing to it
    // again, so it must be a stream of live events (clicks, a subject). A
    // missing template shows nothing (logged). Main thread.
    static Rx::Observable<Rx::Unit> PresentUI(
        const std::shared_ptr<Assets::ObjectTemplate>& origin, Engine::Transform* parent,
        const std::function<void(Engine::GameObject&)>& callback,
        Rx::Observable<Rx::Unit> onComplete);

    // The transform's position on the screen, as fractions from its top-left
    // corner: (0, 0) top-left, (1, 1) bottom-right. A UI element is placed
    // through its canvas, anything else as the main camera sees it; without
    // a main camera, the screen's centre (logged). Main thread.
    static Engine::Vector2 ToNativeScreenPointInPercentage(const Engine::Transform& transform);

    // The broker every overlay goes through; an AsyncRequestBroker over the
    // service container's request channel until replaced. Null restores it.
    static void SetRequestBroker(std::shared_ptr<IRequestBroker> broker);

  private:
    static Rx::Observable<bool> Send(Request request);
};

// The host request name of each overlay kind; "" for any other value.
struct TypeExtensions {
    TypeExtensions() = delete;
    static std::string_view GetAsyncRequestType(ToolBox::Type type);
};

}  // namespace Mirelo::Tutorial::Tools
