/*
 * Takes the picture synchronously and lets the rest follow as one observable chain: save the file,
 * log the click, open the share sheet. Failures take two paths: a throwing screenshot is caught on
 * the spot, while an error raised later in the chain reaches the subscriber's error handler. The
 * caller keeps the returned subscription for as long as the share should run.
 */
#include "island/screens/collection_share.h"

#include <exception>
#include <memory>

#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture_2d.h"
#include "platform/rx/observable.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

Rx::Disposable ShareFramedIsland(Utility::UIDevelopmentShareViewModel& model,
                                 IslandCameraController& camera, UiKit::RectTransform& frame,
                                 const std::string& appAction, std::string subhead,
                                 std::string description, const std::string& logPrefix) {
    std::shared_ptr<Gfx::Texture2D> picture;
    try {
        picture = camera.TakeScreenshot(frame, true);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), logPrefix + "share picture");
    }
    // Covers both a screenshot that threw and one that came back null; the caller then gets an
    // empty disposable and no click is logged.
    if (!picture) return {};
    auto modelRef = Engine::Ref<Utility::UIDevelopmentShareViewModel>(&model);
    // The texts and the log prefix are captured by value because this function may have returned
    // by the time the save answers; the model is looked up again through its Ref.
    return model.SaveShareScreenshot(std::move(picture))
        .Take(1)
        .ObserveOnMainThread()
        .SelectMany([modelRef, appAction, subhead = std::move(subhead),
                     description = std::move(description)](const Rx::Unit&) {
            auto* m = modelRef.Get();
            Events::EventStore* events = nullptr;
            try {
                if (m) events = m->services().GetObject<Events::EventStore>();
            } catch (...) {
                // Without the page's bus the shared one takes the click.
            }
            Events::AnalyticsEventExtension::Log("component_action",
                                                 {{"type", "btn"},
                                                  {"user_action", "click"},
                                                  {"app_action", appAction},
                                                  {"location", "island"}},
                                                 events);
            // With the model gone the click is still logged, but the chain ends without a share
            // sheet.
            return m ? m->ShareImage(subhead, description) : Rx::Empty<Rx::Unit>();
        })
        .Subscribe([](const Rx::Unit&) {},
                   [logPrefix](const Rx::Error& error) {
                       Engine::Log::Exception(error, logPrefix + "share");
                   });
}

}  // namespace Mirelo::IslandScene
