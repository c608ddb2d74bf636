/*
 * Runs a review as a chain of Rx steps, with the view model supplying the data and the answer to
 * whether one is due. PlaceIslandForReview has to run before Show, because Show records the review
 * and the view model then stops calling it due. Data requests and the timed run are independent,
 * so a slow or failed answer does not hold up the page. Callbacks that need the view hold an
 * Engine::Ref and check it, and each serial disposable keeps one stream, so a new showing or share
 * replaces the one before.
 */
#include "island/screens/weekly_review_ui_view.h"

#include <exception>
#include <stdexcept>

#include "foundation/data/island_data.h"
#include "foundation/events/analytics_event_extension.h"
#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/rx/operators/time.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/theme/colors.h"
#include "ui/theme/island_color_option.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[WeeklyReviewUIView :] ";

// Dividing by a float keeps the fraction: 51 becomes 0.2 and 255 becomes 1, where integer division
// would turn everything below 255 into 0.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void SetTextColor(const Engine::Ref<ZtText>& text, Gfx::Color32 color) {
    if (ZtText* t = text.Get()) t->SetColor(ToColor(color));
}

// Accepts null so callers can pass a Ref's Get() straight in; a control not set in the scene is
// skipped.
void SetActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void WeeklyReviewBuildingPartView::SetCircleBackgroundColor(Gfx::Color32 color) {
    if (UiKit::Image* image = imageCircleBackground.Get()) image->SetColor(ToColor(color));
}

// The sprite may be null: the view model leaves the icon unset when it has no atlas.
void WeeklyReviewBuildingPartView::SetBuildingPart(std::shared_ptr<Gfx::Sprite> sprite) {
    if (UiKit::Image* image = imageBuildingPart.Get()) image->SetSprite(std::move(sprite));
}

void WeeklyReviewBuildingPartView::SetTextCount(const std::string& text) {
    if (ZtText* count = textCount.Get()) count->SetText(text);
}

void WeeklyReviewUIView::Start() {
    // The click is delivered through the main-thread scheduler and may arrive after the view is
    // gone, so the handler captures a Ref instead of this.
    auto self = Engine::Ref<WeeklyReviewUIView>(this);
    if (ZtButton* share = btnShare.Get())
        _disposables.Add(share->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (WeeklyReviewUIView* view = self.Get()) view->ShareReview();
            }));
}

// The view's own streams are dropped before the base teardown, so their callbacks do not run
// against a page that is partly taken down.
void WeeklyReviewUIView::OnDestroy() {
    _timedRun.Dispose();
    _buildingPartsRequest.Dispose();
    _chestsRequest.Dispose();
    _shareRun.Dispose();
    PageEventTrackingUIView::OnDestroy();
}

// Sets what does not depend on the island. The colours taken from the island's palette are applied
// in Show.
void WeeklyReviewUIView::UpdateUI() {
    SetTextColor(textDate, Colors::GetGeneralColor("black_alpha", "400"));
    if (ZtText* t = textTaskDescription.Get()) t->SetTextByKey("statistics_complete_unit");
    if (ZtText* t = textChestDescription.Get()) t->SetTextByKey("chests_opened_unit");
    if (ZtTextButton* cancel = btnCancel.Get()) cancel->SetTextByKey("cd_common_dismiss");
}

Rx::Observable<Rx::Unit> WeeklyReviewUIView::Show(IslandUIView& islandUIView,
                                                  const Data::IslandData& islandData) {
    return Show(islandUIView, islandData.id);
}

Rx::Observable<Rx::Unit> WeeklyReviewUIView::Show(IslandUIView& islandUIView, int islandId) {
    WeeklyReviewUIViewModel* model = viewModel();
    // Nothing is locked, requested or recorded before this check passes, so a review held back by
    // the introduction stays due for a later call.
    if (islandUIView.IsIntroduceShow || !model || !model->ShouldShowWeeklyReview(islandId))
        return Rx::Return(Rx::unit);

    if (IslandCameraController* camera = islandCameraController.Get()) camera->Lock();
    // Drops a run left from an earlier showing before the new one is set up; otherwise its timer
    // could push the page again, or its last step could unlock the camera this showing has just
    // locked.
    _timedRun.Set(Rx::Disposable());
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _showInfoSubject = subject;

    // The slots must exist and be hidden before the requests are subscribed: the view model's
    // streams replay, so an answer may reach FillSlots during Subscribe itself.
    PrepareSlots(islandId);
    auto self = Engine::Ref<WeeklyReviewUIView>(this);
    _buildingPartsRequest.Set(model->GetBuildingParts(islandId).Subscribe(
        [self](const WeeklyReviewUIViewModel::BuildingParts& parts) {
            if (WeeklyReviewUIView* view = self.Get()) view->FillSlots(parts);
        },
        [](const Rx::Error& error) {
            // A failure is only logged. The slots stay hidden as PrepareSlots left them, and the
            // page still opens.
            Engine::Log::Exception(error, std::string(kPrefix) + "building parts");
        }));
    _chestsRequest.Set(model->GetOpenChests(islandId).Subscribe(
        [self](int count) {
            WeeklyReviewUIView* view = self.Get();
            if (ZtText* text = view ? view->textChestCount.Get() : nullptr)
                text->SetText(std::to_string(count));
        },
        [](const Rx::Error& error) {
            Engine::Log::Exception(error, std::string(kPrefix) + "opened chests");
        }));

    if (ZtText* t = textTaskCount.Get())
        t->SetText(std::to_string(model->GetCompleteTaskCountLastWeek()));
    if (ZtText* t = textDate.Get()) t->SetText(model->GetDateString());
    if (ZtText* t = textQuote.Get()) t->SetText(model->GetQuote());
    if (ZtText* t = textIslandName.Get()) {
        t->SetText(model->GetIslandName(islandId));
        t->gameObject().SetActive(false);
    }

    const Gfx::Color32 deep = Colors::GetIslandColor(islandId, IslandColorOption::PrimaryDeep);
    const Gfx::Color32 primary = Colors::GetIslandColor(islandId, IslandColorOption::Primary);
    for (const auto* text : {&textQuote, &textIslandName, &textTaskCount, &textChestCount})
        SetTextColor(*text, deep);
    if (ZtTextButton* cancel = btnCancel.Get()) cancel->SetTextColor(ToColor(deep));
    SetTextColor(textTaskDescription, primary);
    SetTextColor(textChestDescription, primary);

    auto island = Engine::Ref<IslandUIView>(&islandUIView);
    // Copied so that the wait after the dismissal does not need the view to be alive.
    const double closeDelay = _weeklyReviewCloseDelay;
    _timedRun.Set(
        Rx::Timer(_weeklyReviewStartDelay)
            .SelectMany([self, island](int64_t) -> Rx::Observable<Rx::Unit> {
                WeeklyReviewUIView* view = self.Get();
                IslandUIView* root = island.Get();
                // Empty sends no unit, so neither the pop nor the closing wait follows when one of
                // the screens has gone during the start delay.
                if (!view || !root) return Rx::Empty<Rx::Unit>();
                Navigation::StackRootElementExtensions::Push(
                    Navigation::StackElementRef<Navigation::IStackRootElement>(root),
                    Navigation::StackElementRef<Navigation::IStackElement>(view));
                ZtTextButton* cancel = view->btnCancel.Get();
                if (!cancel) {
                    // A page nobody can dismiss would hold the island for good.
                    Engine::Log::Error(std::string(kPrefix) + "no dismiss button; closing");
                    // This unit stands in for the click: the next step pops the page just pushed,
                    // and the camera is unlocked by the usual route.
                    return Rx::Return(Rx::unit);
                }
                // Take(1) lets a single dismissal through, so a second tap cannot pop another page
                // from the stack.
                return cancel->ThrottledClick().Take(1);
            })
            .ObserveOnMainThread()
            .SelectMany([island, closeDelay](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
                if (IslandUIView* root = island.Get()) {
                    if (auto stack = Navigation::CurrentNavigationStack(
                            Navigation::StackElementRef<Navigation::IStackElement>(root)))
                        stack->Pop();
                }
                // Leaves time for the close animation. By default the animator delegate's moves
                // end 1 s after the close starts, while this timer runs for 1.5 s, so the camera
                // is still locked as they play.
                return Rx::Timer(closeDelay).AsUnitObservable();
            })
            .Take(1)
            .Subscribe([self, subject](const Rx::Unit&) {
                // The camera is unlocked before the signal, so the caller goes on with a free
                // camera. The closure owns the subject, so the signal is sent even if the view no
                // longer exists.
                if (WeeklyReviewUIView* view = self.Get())
                    if (IslandCameraController* camera = view->islandCameraController.Get())
                        camera->Unlock();
                subject->OnNext(Rx::unit);
                subject->OnCompleted();
            }));

    model->MarkWeeklyReviewTime();
    // This is a plain subject that replays nothing, so the caller must subscribe before the run
    // ends.
    return subject->AsObservable();
}

void WeeklyReviewUIView::PrepareSlots(int islandId) {
    UiKit::RectTransform* root = rootBuildingPart.Get();
    // Slots are created while the list is empty and reused by later showings. If none could be
    // made, the next showing tries again.
    if (_weeklyReviewBuildingPartViews.empty() && buildingPartTemplate) {
        for (int i = 0; i < _buildingPartMaxCount; ++i) {
            try {
                Engine::GameObject& slot =
                    buildingPartTemplate->Instantiate(root ? &root->transform() : &transform());
                if (auto* view = slot.GetComponent<WeeklyReviewBuildingPartView>())
                    _weeklyReviewBuildingPartViews.emplace_back(view);
                else
                    Engine::Log::Error(std::string(kPrefix) + "slot template without its view");
            } catch (...) {
                Engine::Log::Exception(std::current_exception(),
                                       std::string(kPrefix) + "building-part slot");
                // The first failure ends the loop and keeps the slots already made. If the third
                // one throws, two remain, and FillSlots shows at most two parts.
                break;
            }
        }
    }
    // Repeated on each showing, because the colour belongs to the island and the slots may still
    // hold the parts of the previous review.
    const Gfx::Color32 circle = Colors::GetIslandColor(islandId, IslandColorOption::Collection);
    for (const auto& ref : _weeklyReviewBuildingPartViews) {
        WeeklyReviewBuildingPartView* slot = ref.Get();
        if (!slot) continue;
        slot->gameObject().SetActive(false);
        slot->SetCircleBackgroundColor(circle);
    }
}

void WeeklyReviewUIView::FillSlots(const WeeklyReviewUIViewModel::BuildingParts& parts) {
    UiKit::RectTransform* root = rootBuildingPart.Get();
    // With nothing won the whole row is hidden, not just its slots. The last line of this method
    // turns it on again for a later showing that has parts.
    if (parts.empty()) {
        SetActive(root, false);
        return;
    }
    // Five slots: entries past the fifth are not shown.
    size_t next = 0;
    for (const WeeklyReviewBuildingPartData& part : parts) {
        // With seven parts and five slots the loop stops when next reaches 5. With two parts, the
        // other three slots stay hidden from PrepareSlots.
        if (next >= _weeklyReviewBuildingPartViews.size()) break;
        WeeklyReviewBuildingPartView* slot = _weeklyReviewBuildingPartViews[next++].Get();
        if (!slot) continue;
        slot->SetBuildingPart(part.buildingIcon);
        slot->SetTextCount("x" + std::to_string(part.amount));
        slot->gameObject().SetActive(true);
    }
    SetActive(root, true);
}

// Asks the view model the same question as Show but records nothing, so the review is still due
// when Show is called afterwards.
bool WeeklyReviewUIView::PlaceIslandForReview(IslandThemeView& theme, int islandId) {
    WeeklyReviewUIViewModel* model = viewModel();
    if (!model || !model->ShouldShowWeeklyReview(islandId)) return false;
    Engine::Vector3 top{0, 0, 0};
    if (Engine::Transform* marker = theme.topPos.Get()) top = marker->position();
    // A marker at (0, 3, 0) sends the instance to (0, -3, 0); if the instance stood at the origin,
    // the marker now lies there. Without a marker the instance goes to the origin, and the method
    // still returns true.
    theme.transform().SetPosition({-top.x, -top.y, -top.z});
    // A size of zero or less leaves the camera as it is.
    if (theme.reviewCameraSize > 0)
        if (IslandCameraController* controller = islandCameraController.Get())
            if (Gfx::Camera* camera = controller->cam())
                camera->SetOrthographicSize(theme.reviewCameraSize);
    return true;
}

void WeeklyReviewUIView::ToggleShareLayout(bool sharing) {
    SetActive(btnShare.Get(), !sharing);
    SetActive(btnCancel.Get(), !sharing);
    SetActive(textIslandName.Get(), sharing);
}

// Changes the layout first and takes the picture after a short timer, so that the screen can be
// drawn without the buttons in between. Both the success and the error handler put the layout
// back.
void WeeklyReviewUIView::ShareReview() {
    ToggleShareLayout(true);
    auto self = Engine::Ref<WeeklyReviewUIView>(this);
    auto restore = [self] {
        if (WeeklyReviewUIView* view = self.Get()) view->ToggleShareLayout(false);
    };
    _shareRun.Set(
        Rx::Timer(kShareDelaySeconds)
            .SelectMany([self](int64_t) -> Rx::Observable<Rx::Unit> {
                WeeklyReviewUIView* view = self.Get();
                WeeklyReviewUIViewModel* model = view ? view->viewModel() : nullptr;
                IslandCameraController* camera =
                    view ? view->islandCameraController.Get() : nullptr;
                if (!model) return Rx::Empty<Rx::Unit>();
                std::shared_ptr<Gfx::Texture2D> picture =
                    camera ? camera->TakeFullscreenScreenshot() : nullptr;
                // Raising an error sends a missing picture through the same handler as a failed
                // save, which logs it and brings the buttons back.
                if (!picture)
                    return Rx::Throw<Rx::Unit>(
                        std::make_exception_ptr(std::runtime_error("no picture of the island")));
                return model->SaveShareScreenshot(std::move(picture)).Take(1);
            })
            .ObserveOnMainThread()
            .Subscribe(
                [self, restore](const Rx::Unit&) {
                    // The buttons return before the share sheet is requested, so the page does not
                    // wait in its picture layout. The event is logged once the picture is saved,
                    // whatever happens in the sheet.
                    restore();
                    Events::AnalyticsEventExtension::Log(
                        "component_action", {{"type", "btn"},
                                             {"location", "island_week_review"},
                                             {"user_action", "click"},
                                             {"app_action", "share_island_week_review"}});
                    // The sheet's stream goes into _disposables and not into _shareRun, so a later
                    // share, which replaces _shareRun, does not cut it off.
                    WeeklyReviewUIView* view = self.Get();
                    WeeklyReviewUIViewModel* model = view ? view->viewModel() : nullptr;
                    if (!model) return;
                    // The share sheet's answer is not used.
                    view->_disposables.Add(model->ShareImage().Subscribe(
                        [](const Rx::Unit&) {},
                        [](const Rx::Error& error) {
                            Engine::Log::Exception(error, std::string(kPrefix) + "share");
                        }));
                },
                [restore](const Rx::Error& error) {
                    Engine::Log::Exception(error, std::string(kPrefix) + "share picture");
                    restore();
                }));
}

}  // namespace Mirelo::IslandScene
