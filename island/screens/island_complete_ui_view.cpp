/*
 * Runs the pop-up from the first check to the signal that it is over. TryShowIslandCompletedUIView
 * fetches the picture, Show fills the card, pushes the view and marks the island, and ResignFocus
 * ends the showing through Signal; _subscriber holds the waiting observer in between. While the
 * card is open, sharing renders it to a file for the host, and the backdrop pops the stack and may
 * offer a review. Asynchronous callbacks hold an Engine::Ref and look the view up again when they
 * run, since it may be gone by then.
 */
#include "island/screens/island_complete_ui_view.h"

#include <algorithm>
#include <string>

#include "core/container/di_container.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "island/screens/share_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/image.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/screen/color_scheme.h"
#include "ui/screen/screenshot_camera_controller.h"
#include "ui/theme/colors.h"
#include "ui/views/i_review_window_presentable.h"
#include "ui/widgets/responsive_dialog_scaler.h"

namespace Mirelo::IslandScene {

namespace {

Engine::Color General(const char* type, const char* option) {
    return ColorScheme::ToColor(Colors::GetGeneralColor(type, option));
}

// Island 1 gives "island_1_conclusion". The description and the share card both use this key and
// so show the same words.
std::string ConclusionKey(int islandId) {
    return "island_" + std::to_string(islandId) + "_conclusion";
}

// Gives null when there is no view model or the store cannot be resolved, so a failed lookup does
// not stop the pop-up or a share.
Events::EventStore* EventsOf(IslandCompleteUIViewModel* model) {
    try {
        return model ? model->services().GetObject<Events::EventStore>() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

Rx::Observable<Rx::Unit> IslandCompleteUIView::TryShowIslandCompletedUIView(Element islandUIView) {
    auto self = Engine::Ref<IslandCompleteUIView>(this);
    return Rx::Create<Rx::Unit>([self, islandUIView](const Rx::Observer<Rx::Unit>& observer) {
        IslandCompleteUIView* view = self.Get();
        IslandCompleteUIViewModel* model = view ? view->viewModel() : nullptr;
        if (!model) return;
        if (model->HasCurrentIslandShowedCompletedUI()) {
            observer.OnNext(Rx::unit);
            return;
        }
        // Kept because Show pushes onto the stack that holds this element, and the backdrop later
        // pops from the same one.
        view->_islandUIView = islandUIView;
        // Set before the picture arrives, so the pop-up already counts as showing while it loads.
        // Show clears it again when there is no placeholder.
        view->isShowing = true;
        // Serves both outcomes of the load. An error passes an empty screenshot, whose missing
        // placeholder makes Show signal at once, so a failed load does not leave the observer
        // waiting.
        auto show = [self, observer](const IslandScreenShot& screenshot) {
            if (IslandCompleteUIView* v = self.Get()) v->Show(screenshot, observer);
        };
        // One picture is enough, and a second would push the view again. Setting the serial
        // disposable also drops a load still running from an earlier subscription.
        view->_screenshot.Set(model->GetIslandScreenshot()
                                  .Take(1)
                                  .ObserveOnMainThread()
                                  .Subscribe(show, [show](const Rx::Error& error) {
                                      Engine::Log::Exception(
                                          error, "[IslandCompleteUIView :] island picture");
                                      show(IslandScreenShot{});
                                  }));
        // Disposing the subscription leaves the pop-up as it is.
    });
}

std::shared_ptr<Gfx::Sprite> IslandCompleteUIView::BuildPicture(const IslandScreenShot& screenshot) {
    if (!screenshot.userScreenshotData.empty()) {
        try {
            auto texture = Gfx::Texture2D::FromImage(screenshot.userScreenshotData, "IslandComplete");
            // Uses at most 825 pixels each way and crops rather than scales: a 1000 x 600 picture
            // gives a rect of 825 x 600, while a smaller one is used whole.
            const float width = static_cast<float>(std::min(kPictureSize, texture->width()));
            const float height = static_cast<float>(std::min(kPictureSize, texture->height()));
            return std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, width, height),
                                                 Engine::Vector2{0.5f, 0.5f}, 100.0f);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   "[IslandCompleteUIView :] saved island picture");
        }
    }
    // No picture saved yet, or one that does not decode: the placeholder.
    return screenshot.defaultScreenshot;
}

void IslandCompleteUIView::Show(const IslandScreenShot& screenshot,
                                const Rx::Observer<Rx::Unit>& subscriber) {
    IslandCompleteUIViewModel* model = viewModel();
    if (!model) return;
    if (!screenshot.defaultScreenshot) {
        // Without a picture there is no card; the island screen goes on, and
        // the island stays unmarked so a later visit can show the pop-up.
        Engine::Log::Warning("[IslandCompleteUIView :] island " +
                             std::to_string(model->CurrentIslandId()) +
                             " has no placeholder picture; no complete pop-up");
        isShowing = false;
        subscriber.OnNext(Rx::unit);
        return;
    }
    // Stored before the push below: from here on the observer is answered by Signal, which
    // ResignFocus calls.
    _subscriber = subscriber;
    std::shared_ptr<Gfx::Sprite> picture = BuildPicture(screenshot);
    if (UiKit::Image* image = imageScreenshot.Get()) image->SetSprite(picture);
    const int islandId = model->CurrentIslandId();
    if (ShareView* card = shareView.Get())
        card->SetData(islandId, picture, model->GetTodayDateString(),
                      model->GetLocalizedString(ConclusionKey(islandId)));
    if (auto stack = Navigation::CurrentNavigationStack(_islandUIView)) {
        stack->Push(Element(this));
    } else {
        Engine::Log::Warning("[IslandCompleteUIView :] the island screen is on no stack");
    }
    // The mark is made when the card is shown, not when it is closed. A failure is logged and does
    // not close the pop-up.
    _disposables.Add(model->MarkCurrentIslandAsCompleted().Take(1).Subscribe(
        [](const Rx::Unit&) {},
        [](const Rx::Error& error) {
            Engine::Log::Exception(error, "[IslandCompleteUIView :] completed mark");
        }));
}

// Answers the observer at most once per showing, as a second call finds the field empty. The field
// is cleared before OnNext because the observer may start a new showing from inside that call, and
// a later reset would wipe the observer stored by it.
void IslandCompleteUIView::Signal() {
    if (!_subscriber) return;
    Rx::Observer<Rx::Unit> subscriber = *_subscriber;
    _subscriber.reset();
    subscriber.OnNext(Rx::unit);
}

// Without the throttle, a quick double tap on the backdrop could pop the stack twice and take the
// island screen with it.
void IslandCompleteUIView::Start() {
    auto self = Engine::Ref<IslandCompleteUIView>(this);
    if (ZtButton* share = btnShare.Get())
        _disposables.Add(share->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (IslandCompleteUIView* view = self.Get()) view->OnShareClicked();
            }));
    if (ZtButton* background = btnBackground.Get())
        _disposables.Add(background->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (IslandCompleteUIView* view = self.Get()) view->OnBackgroundClicked();
            }));
}

// The two serial disposables are separate from _disposables and are ended here, so no picture or
// share result reaches a destroyed view.
void IslandCompleteUIView::OnDestroy() {
    _screenshot.Dispose();
    _share.Dispose();
    UIView::OnDestroy();
}

void IslandCompleteUIView::OnShareClicked() {
    IslandCompleteUIViewModel* model = viewModel();
    ScreenshotCameraController* camera = screenshotCameraController.Get();
    if (!model || !camera) {
        Engine::Log::Warning("[IslandCompleteUIView :] no camera for the share card");
        return;
    }
    ZtButton* share = btnShare.Get();
    // The button must not appear in the rendered card. Hiding it puts a duty on the ways out
    // below: no card, file written and write failed each call showButton.
    if (share) share->gameObject().SetActive(false);
    std::shared_ptr<Gfx::Texture2D> card = camera->TakeScreenshot({kShareWidth, kShareHeight});
    auto self = Engine::Ref<IslandCompleteUIView>(this);
    auto showButton = [self] {
        IslandCompleteUIView* view = self.Get();
        if (ZtButton* button = view ? view->btnShare.Get() : nullptr)
            button->gameObject().SetActive(true);
    };
    if (!card) {
        showButton();
        return;
    }
    // The result is brought to the main thread because the handlers touch game objects.
    _share.Set(model->SaveShareScreenshot(std::move(card))
                   .ObserveOnMainThread()
                   .Subscribe(
                       [self, showButton](const Rx::Unit&) {
                           // Comes first, so the button returns even when the model turns out to
                           // be gone and the rest is skipped.
                           showButton();
                           IslandCompleteUIView* view = self.Get();
                           IslandCompleteUIViewModel* m = view ? view->viewModel() : nullptr;
                           if (!m) return;
                           Events::AnalyticsEventExtension::Log("component_action",
                                                                {{"type", "button"},
                                                                 {"location", "island_complete"},
                                                                 {"user_action", "click"},
                                                                 {"app_action", "share"}},
                                                                EventsOf(m));
                           // Runs only after the write has succeeded, since the host gets a path
                           // and has to find the finished file there.
                           m->ShareImage(m->GetShareScreenshotPath(),
                                         m->GetLocalizedString("island_conclusion_share"));
                       },
                       [showButton](const Rx::Error& error) {
                           Engine::Log::Exception(error, "[IslandCompleteUIView :] share card");
                           showButton();
                       }));
}

// Pops before anything else, so the pop-up closes whatever the review step does. The pop leads to
// ResignFocus, which clears isShowing and signals the observer.
void IslandCompleteUIView::OnBackgroundClicked() {
    if (auto stack = Navigation::CurrentNavigationStack(_islandUIView)) stack->Pop();
    if (IslandCompleteUIViewModel* model = viewModel()) {
        // Closing is already done here, so an error from the review prompt is logged and goes no
        // further.
        try {
            Utility::IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
                *model, &model->services());
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[IslandCompleteUIView :] review");
        }
    }
}

// The card object is active from here until ResignFocus. The page view is logged each time focus
// is gained, not once per showing.
void IslandCompleteUIView::BecomeFocusedElement() {
    if (ShareView* card = shareView.Get()) card->gameObject().SetActive(true);
    UIView::BecomeFocusedElement();
    if (ResponsiveDialogScaler* scaler = responsiveDialogScaler.Get()) scaler->UpdateScale();
    Events::AnalyticsEventExtension::Log("page_view", {{"page_name", "island_complete"}},
                                         EventsOf(viewModel()));
}

// Being covered by another element ends the showing just as a pop does; isPopped matters only to
// the base call. Signal comes last, so the observer finds the card hidden and isShowing false.
void IslandCompleteUIView::ResignFocus(bool isPopped) {
    if (ShareView* card = shareView.Get()) card->gameObject().SetActive(false);
    UIView::ResignFocus(isPopped);
    isShowing = false;
    Signal();
}

// Reads the current island on each call, so background colour and conclusion follow it. Parts
// missing from the scene are skipped one by one.
void IslandCompleteUIView::UpdateUI() {
    IslandCompleteUIViewModel* model = viewModel();
    if (!model) return;
    const int islandId = model->CurrentIslandId();
    if (UiKit::Image* image = imageBackground.Get())
        image->SetColor(ColorScheme::ToColor(Colors::GetIslandColor(islandId, "primarylight")));
    if (ZtText* text = textTitle.Get()) {
        text->SetColor(General("white_alpha", "1000"));
        text->SetText(model->GetLocalizedString("island_complete_title"));
    }
    if (ZtText* text = textDescription.Get()) {
        text->SetColor(General("secondary_gray", "800"));
        text->SetText(model->GetLocalizedString(ConclusionKey(islandId)));
    }
    if (ZtText* text = textDate.Get()) {
        text->SetColor(General("secondary_gray", "700"));
        text->SetText(model->GetTodayDateString());
    }
    if (ZtButton* share = btnShare.Get()) share->SetButtonColor(General("white_alpha", "1000"));
}

}  // namespace Mirelo::IslandScene
