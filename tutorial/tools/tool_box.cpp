/*
 * Turns tutorial overlays into host requests and shows object templates in the module itself.
 * Fingers, dialogues and pages each become a Request that Send passes to the current broker, whose
 * answer is moved to the main thread. The broker sits in one process-wide slot behind a mutex and
 * is created on first use. PresentUI bypasses the broker and ties the shown object to a signal
 * stream.
 */
#include "tutorial/tools/tool_box.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rect_transform_utility.h"
#include "platform/uikit/ui_system.h"
#include "tutorial/tools/request_broker.h"

namespace Mirelo::Tutorial::Tools {

namespace {

// The "data" of a finger overlay.
struct FingerData {
    float x = 0;
    float y = 0;
    ToolBox::FingerType type = ToolBox::FingerType::ONCE;
    // PointFingerAt's angle reaches the host under this name.
    float rotation = 0;
    static auto JsonFields() {
        return Json::Fields(Json::Field("x", &FingerData::x), Json::Field("y", &FingerData::y),
                            Json::Field("type", &FingerData::type),
                            Json::Field("rotation", &FingerData::rotation));
    }
};

// Guards BrokerSlot, so hold it for every read or write of the slot. Both are function-local
// statics, created on first use and thus independent of static initialisation order.
std::mutex& BrokerMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<IRequestBroker>& BrokerSlot() {
    static std::shared_ptr<IRequestBroker> _requestBroker;
    return _requestBroker;
}

// Returns a shared copy, so the lock is released before anything is sent, and a broker replaced
// meanwhile stays alive until its caller is done with it.
std::shared_ptr<IRequestBroker> RequestBroker() {
    std::lock_guard lock(BrokerMutex());
    std::shared_ptr<IRequestBroker>& broker = BrokerSlot();
    if (!broker) broker = std::make_shared<AsyncRequestBroker>();
    return broker;
}

// The signal may fire on any thread, but the object is destroyed on the main one, so other threads
// post the work there. The reference is read only when the destroy runs. Without a runtime there
// is nothing to do.
void DestroyShown(const Engine::Ref<Engine::GameObject>& shown) {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) return;
    if (runtime->loop().IsMainThread()) {
        Engine::Object::Destroy(shown.Get());
    } else {
        Rx::Scheduler::PostToMainThread([shown] { Engine::Object::Destroy(shown.Get()); });
    }
}

}  // namespace

Rx::Observable<bool> ToolBox::PointFingerAt(Engine::Vector2 point, FingerType fingerType,
                                            float angle) {
    return Send({Type::FINGER, Json::ToValue(FingerData{point.x, point.y, fingerType, angle})});
}

Rx::Observable<bool> ToolBox::PresentDialog(const std::vector<std::string>& phrases) {
    if (phrases.empty())
        return Rx::Throw<bool>(std::make_exception_ptr(
            std::invalid_argument("ToolBox.PresentDialog: there is no phrase to show")));
    // The first phrase is taken alone so that the separator stands only between phrases: A and B
    // become A, an empty line, then B, and a single phrase stays as it is.
    std::string joined = phrases.front();
    for (size_t i = 1; i < phrases.size(); ++i)
        joined += "\n\n" + phrases[i];
    return Send({Type::DIALOG, Json::Value(joined)});
}

Rx::Observable<bool> ToolBox::PresentPages(const std::vector<Page>& pages) {
    return Send({Type::PAGES, Json::ToValue(pages)});
}

// A missing template or a failed Instantiate is logged and still returns onComplete, so a waiting
// script goes on at the same signal as if the overlay had been shown.
Rx::Observable<Rx::Unit> ToolBox::PresentUI(
    const std::shared_ptr<Assets::ObjectTemplate>& origin, Engine::Transform* parent,
    const std::function<void(Engine::GameObject&)>& callback, Rx::Observable<Rx::Unit> onComplete) {
    Engine::GameObject* shown = nullptr;
    try {
        if (origin) shown = &origin->Instantiate(parent);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[ToolBox] PresentUI");
    }
    if (!shown) {
        if (!origin) Engine::Log::Error("[ToolBox] PresentUI: there is no object template to show");
        return onComplete;
    }
    // Runs before the subscription below, so the object is already set up if onComplete gives a
    // value as soon as it is subscribed.
    if (callback) callback(*shown);
    Engine::Ref<Engine::GameObject> ref(shown);
    // An ending signal takes the overlay away too, so it never stays behind.
    Rx::AddTo(onComplete.Subscribe([ref](const Rx::Unit&) { DestroyShown(ref); },
                                   [ref](const Rx::Error&) { DestroyShown(ref); }),
              *shown);
    return onComplete;
}

Engine::Vector2 ToolBox::ToNativeScreenPointInPercentage(const Engine::Transform& transform) {
    const Engine::Vector3 world = transform.position();
    // A UI element is placed through its canvas, which knows whether its
    // world units are already screen pixels; anything else through the main
    // camera.
    if (const auto* rect = dynamic_cast<const UiKit::RectTransform*>(&transform)) {
        Engine::Vector2 point;
        // Without a UI system, or when the conversion fails, a UI element falls through to the
        // main camera below.
        if (UiKit::UiSystem* ui = UiKit::UiSystem::TryCurrent();
            ui && UiKit::RectTransformUtility::WorldToScreenPoint(*rect, world, point)) {
            const Engine::Vector2 screen = ui->screenSize();
            // Screen points count y upwards from the bottom, while the host counts from the top,
            // hence the flip. On a 1000 by 2000 screen, the point (250, 500) gives (0.25, 0.75).
            // Nothing is clamped, so a position off the screen gives fractions below 0 or above 1.
            return {point.x / screen.x, (screen.y - point.y) / screen.y};
        }
    }
    Gfx::Camera* camera = Gfx::Camera::main();
    if (!camera) {
        Engine::Log::Warning("[ToolBox] no main camera to place " + transform.gameObject().name() +
                             " on the screen; using the screen's centre");
        return {0.5f, 0.5f};
    }
    const Engine::Vector3 point = camera->WorldToScreenPoint(world);
    const auto width = static_cast<float>(camera->targetWidth());
    const auto height = static_cast<float>(camera->targetHeight());
    return {point.x / width, (height - point.y) / height};
}

void ToolBox::SetRequestBroker(std::shared_ptr<IRequestBroker> broker) {
    std::lock_guard lock(BrokerMutex());
    // A null broker just empties the slot, and the next RequestBroker call fills it with a new
    // default one.
    BrokerSlot() = std::move(broker);
}

// The broker is chosen here, when the overlay is asked for, and not at subscription, so a later
// SetRequestBroker does not affect a stream already returned. Exceptions from the broker's call
// become a failed stream, which leaves callers one place to handle errors.
Rx::Observable<bool> ToolBox::Send(Request request) {
    try {
        return RequestBroker()->SendRequest(request).ObserveOnMainThread();
    } catch (...) {
        return Rx::Throw<bool>(std::current_exception());
    }
}

std::string_view TypeExtensions::GetAsyncRequestType(ToolBox::Type type) {
    // A new overlay kind needs its own case here, because RequestAdapter::Convert takes the host
    // request's name from this switch.
    switch (type) {
        case ToolBox::Type::FINGER:
            return Utility::AsyncRequestType::TUTORIAL_FINGER;
        case ToolBox::Type::DIALOG:
            return Utility::AsyncRequestType::TUTORIAL_DIALOGUE;
        case ToolBox::Type::PAGES:
            return Utility::AsyncRequestType::TUTORIAL_PAGES;
    }
    return "";
}

}  // namespace Mirelo::Tutorial::Tools
