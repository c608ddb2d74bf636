/*
 * Turns taps, finger swipes and view model changes into updates of the building detail page. Start
 * wires everything up once: button clicks and the public methods feed the same subjects and
 * streams, these call the view model, and the building it publishes comes back through
 * SetBuilding, which redraws the page. Init has to supply a list before there is anything to show.
 * Gaining focus switches the inspect camera on; losing it switches the camera off and releases the
 * view model's data.
 */
#include "island/screens/collection_building_ui_view.h"

#include <cmath>
#include <numbers>

#include "island/screens/collection_share.h"
#include "island/screens/island_ui_view.h"
#include "island/world/buildings_controller.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/log.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/theme/colors.h"
// Last: its namespace would shadow ::Rx in the headers above.
#include "foundation/rx/rx_observable.h"

namespace Mirelo::IslandScene {

namespace {

using Utility::Rx::BufferStrategy;
using Utility::Rx::RxObservable;

constexpr const char* kPrefix = "[CollectionBuildingUIView :] ";

// Maps channels from 0..255 to 0..1, so 255 becomes 1 and 51 becomes 0.2. The float divisor
// matters: integer division would turn everything below 255 into 0.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Gfx::Color32 General(std::string_view type, std::string_view option) {
    return Colors::GetGeneralColor(type, option);
}

// Switches the component's whole game object, not just the component. Null is ignored in both
// overloads, so a scene reference that is not set simply has no effect.
void SetActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Sorts a swipe by its angle, leaving 30 degrees either side of the horizontal. (100, 20) is about
// 11 degrees and gives Previous, (-100, 20) is about 169 and gives Next, and (10, 100) is about 84
// and gives nothing. Exactly 30 or 150 degrees gives nothing either.
std::optional<CollectionSwipe> CollectionSwipeOf(Engine::Vector2 delta) {
    // atan2(0, 0) yields 0, which would otherwise pass for a swipe to the right.
    if (delta.x == 0 && delta.y == 0) return std::nullopt;
    const float angle = std::atan2(delta.y, delta.x) * 180.0f / std::numbers::pi_v<float>;
    if (angle > -30 && angle < 30) return CollectionSwipe::Previous;
    // Leftward angles lie on both sides of the jump from 180 to -180, hence the `||` where the
    // test above uses `&&`.
    if (angle < -150 || angle > 150) return CollectionSwipe::Next;
    return std::nullopt;
}

void CollectionBuildingUIView::Init(std::vector<BuildingItemRef> buildingList, int initBuildingId) {
    if (CollectionBuildingUIViewModel* model = viewModel())
        model->Init(std::move(buildingList), initBuildingId);
    // The page starts over as if an unbuilt building had been shown last, which is what
    // SetBuilding then tells the buildings controller.
    _lastWasEmpty = true;
}

// Without a view model nothing is wired up. The callbacks keep an Engine::Ref and check Get() when
// they run, since delivery can come later than the event and the object may be gone by then.
void CollectionBuildingUIView::Start() {
    CollectionBuildingUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<CollectionBuildingUIView>(this);
    auto modelRef = Engine::Ref<CollectionBuildingUIViewModel>(model);

    // ReleaseData publishes null when the page loses focus. The filter drops that, which both
    // protects the dereference below and leaves the last building drawn.
    _disposables.Add(model->ShowingBuilding()
                         .AsObservable()
                         .Where([](const BuildingItemRef& record) { return record != nullptr; })
                         .ObserveOnMainThread()
                         .Subscribe([self](const BuildingItemRef& record) {
                             if (auto* view = self.Get()) view->SetBuilding(*record);
                         }));

    // Placed after ObserveOnMainThread in both streams, so the lock is read when the event is
    // handled, not when the tap happened. Paging events that arrive while the lock is held are
    // dropped, not queued.
    auto unlocked = [modelRef](const Rx::Unit&) {
        auto* m = modelRef.Get();
        return m && !m->isOnShowConfirmUpgradeDialog;
    };
    // The subjects are named against the finger's movement: `_swipeLeftSubject` carries the swipes
    // that mean Previous, `_swipeRightSubject` those that mean Next.
    Rx::Observable<Rx::Unit> previous = _prevSubject.AsObservable().Merge(_swipeLeftSubject);
    Rx::Observable<Rx::Unit> next = _nextSubject.AsObservable().Merge(_swipeRightSubject);
    if (ZtButton* button = btnPrev.Get()) previous = previous.Merge(button->ThrottledClick());
    if (ZtButton* button = btnNext.Get()) next = next.Merge(button->ThrottledClick());
    _disposables.Add(
        previous.ObserveOnMainThread().Where(unlocked).Subscribe([modelRef](const Rx::Unit&) {
            if (auto* m = modelRef.Get()) m->ShowPrevBuilding();
        }));
    _disposables.Add(
        next.ObserveOnMainThread().Where(unlocked).Subscribe([modelRef](const Rx::Unit&) {
            if (auto* m = modelRef.Get()) m->ShowNextBuilding();
        }));

    if (ZtButton* close = btnClose.Get())
        _disposables.Add(
            close->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                if (auto* view = self.Get()) view->PopPages(1);
            }));

    // One action at a time: taps while one runs are dropped.
    Rx::Observable<Rx::Unit> upgrades = _upgradeSubject.AsObservable();
    // Both buttons join one stream, so the limit of one running action spans them. Which one was
    // tapped makes no difference, because the view model decides from the building's gem price.
    if (ZtTextButton* button = btnUpgrade.Get())
        upgrades = upgrades.Merge(button->ThrottledClick());
    if (ZtTextButton* button = btnUpgradeWithGem.Get())
        upgrades = upgrades.Merge(button->ThrottledClick());
    // The `1` is the number of actions allowed to run together, and IgnoreNewest discards what
    // arrives beyond it. RunUpgradeAction turns a failed upgrade into `false`, so the error
    // handler is only for what still gets past that.
    _disposables.Add(
        RxObservable::SelectMany(upgrades.ObserveOnMainThread(), 1, BufferStrategy::IgnoreNewest,
                                 [modelRef](const Rx::Unit&) {
                                     auto* m = modelRef.Get();
                                     return m ? m->RunUpgradeAction() : Rx::Return(false);
                                 })
            .ObserveOnMainThread()
            .Subscribe(
                [self](bool backToIsland) {
                    // This page, then the collection page.
                    if (auto* view = self.Get(); view && backToIsland) view->PopPages(2);
                },
                [](const Rx::Error& error) {
                    Engine::Log::Exception(error, std::string(kPrefix) + "upgrade");
                }));

    if (ZtButton* share = btnShare.Get())
        _disposables.Add(
            share->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                if (auto* view = self.Get()) view->Share();
            }));

    // The user record can be null, so it is filtered out before its gem amount is read. The
    // counter is looked up on each delivery and may be absent.
    _disposables.Add(model->UserStatus()
                         .AsObservable()
                         .Where([](const UserManager::Record& user) { return user != nullptr; })
                         .Select([](const UserManager::Record& user) { return user->gemAmount; })
                         .ObserveOnMainThread()
                         .Subscribe([self](int gems) {
                             auto* view = self.Get();
                             if (UserGemAmount* counter =
                                     view ? view->userGemAmount.Get() : nullptr)
                                 counter->SetGemAmount(gems);
                         }));
}

// The swipe subscription lasts only while the object is enabled; OnDisable resets it. It therefore
// lives in its own member and not among the subscriptions made in Start.
void CollectionBuildingUIView::OnEnable() {
    auto self = Engine::Ref<CollectionBuildingUIView>(this);
    _fingerSwipe = Input::Touch::Current().OnFingerSwipe.Subscribe([self](const Input::Finger& f) {
        if (auto* view = self.Get()) view->OnSwipe(f.SwipeScreenDelta());
    });
}

void CollectionBuildingUIView::OnDisable() {
    _fingerSwipe.Reset();
}

void CollectionBuildingUIView::OnSwipe(Engine::Vector2 screenDelta) {
    // Swipes reach every enabled page that listens for them, so a page that is not open has to
    // ignore them.
    if (!isViewOpened()) return;
    std::optional<CollectionSwipe> swipe = CollectionSwipeOf(screenDelta);
    if (!swipe) return;
    if (*swipe == CollectionSwipe::Previous)
        _swipeLeftSubject.OnNext(Rx::unit);
    else
        _swipeRightSubject.OnNext(Rx::unit);
}

// Goes through the subject instead of calling the view model, so the call obeys the same lock and
// main thread hand-over as the button. ShowNext and Upgrade work the same way.
void CollectionBuildingUIView::ShowPrevious() {
    _prevSubject.OnNext(Rx::unit);
}
void CollectionBuildingUIView::ShowNext() {
    _nextSubject.OnNext(Rx::unit);
}
void CollectionBuildingUIView::Upgrade() {
    _upgradeSubject.OnNext(Rx::unit);
}

// Redraws the whole page from one record. Level 0 means not built, and a gem price above 0 picks
// the gem button over the plain one. As the page is reused while paging, each element switched on
// in one case has to be switched off in the other.
void CollectionBuildingUIView::SetBuilding(const CollectionListGroupBuildingItemData& record) {
    CollectionBuildingUIViewModel* model = viewModel();
    if (!model || !record.building) return;
    const Data::BuildingData& building = *record.building;
    const int level = record.progress.level;
    const int maxLevel = record.progress.maxLevel;
    const int parts = record.progress.availablePartsAmount;
    const int required = record.requiredBuildingPartsAmount();
    const int gems = record.requiredGemAmount();

    Events::AnalyticsEventExtension::Log(
        "slide_view", {{"slide_name", "building_" + std::to_string(building.id)}});

    // Kept for Share, and therefore set even when there is no title text to fill.
    _buildingName = model->Localized(building.GetNameKey());
    // Hidden first and shown again only for a built building.
    SetActive(btnShare.Get(), false);

    // At level 0 the title is the plain name once a part was found, and the unknown text before
    // that. At level 3 it is the localized prefix, then "3", a space and the name.
    if (ZtText* title = textLevelAndName.Get()) {
        if (level == 0) {
            title->SetTextByKey(parts > 0 ? building.GetNameKey() : "island_build_unknown");
        } else {
            SetActive(btnShare.Get(), true);
            title->SetText(model->Localized("level_prefix") + std::to_string(level) + " " +
                           _buildingName);
        }
    } else if (level != 0) {
        // Keeps the share button tied to the level when the title is missing.
        SetActive(btnShare.Get(), true);
    }

    // Has to come before `_lastWasEmpty` is updated below, because the controller is told about
    // the building shown before this one.
    if (BuildingsController* buildings = buildingsController.Get())
        buildings->InspectBuilding(building.id, _lastWasEmpty);

    // Built and unbuilt buildings use opposite sets of elements: scroll view and picture frame for
    // one, placeholder text and image for the other.
    SetActive(rootScrollView.Get(), level != 0);
    if (UiKit::RectTransform* frame = rootImageIsland.Get()) SetActive(frame, level != 0);
    SetActive(textPlaceholder.Get(), level == 0);
    SetActive(rootImagePlaceHolder.Get(), level == 0);
    _lastWasEmpty = level == 0;

    // Both buttons are hidden at the maximum. Below it exactly one of them is meant to show: a
    // price of 20 gems gives the gem button, a price of 0 the plain one.
    if (level == maxLevel) {
        SetActive(progressbar.Get(), false);
        SetActive(btnUpgrade.Get(), false);
        SetActive(btnUpgradeWithGem.Get(), false);
        SetActive(textReachedMaxLevel.Get(), true);
    } else {
        SetActive(progressbar.Get(), true);
        SetActive(textReachedMaxLevel.Get(), false);
        SetActive(btnUpgradeWithGem.Get(), gems > 0);
        SetActive(btnUpgrade.Get(), gems <= 0);
    }

    // The gem button stays tappable even when parts are short; the view model then answers the tap
    // with the shortage dialog. The plain button is disabled instead, for example with 3 parts of
    // 5.
    if (gems > 0) {
        if (ZtTextButton* button = btnUpgradeWithGem.Get()) {
            button->SetBackgroundColor(ToColor(Colors::LightTheme().ButtonReward()));
            button->interactable = true;
            button->SetText(std::to_string(gems));
        }
    } else if (ZtTextButton* button = btnUpgrade.Get()) {
        // Without a saved state there is nothing to build yet.
        const bool enough = record.state.has_value() && parts >= required;
        button->SetBackgroundColor(ToColor(enough ? Colors::LightTheme().ButtonAction()
                                                  : Colors::LightTheme().ButtonDisable()));
        button->interactable = enough;
        button->SetTextByKey(level != 0 ? "island_btn_upgrade" : "island_btn_build");
    }

    if (BuildingProgressbar* bar = progressbar.Get()) {
        bar->SetItemBackground(Colors::GetIslandColor(model->CurrentIslandId(), "collection"));
        // The last argument uses the same condition as the title: built, or at least one part
        // found.
        bar->Init(static_cast<float>(parts), static_cast<float>(required), record.icon,
                  level != 0 || parts > 0);
    }

    if (ZtText* description = textDescription.Get()) {
        description->SetTextByKey(building.GetDescriptionKey());
        // The refresh comes after the new text is set, so the sizer does not work from the
        // previous building's description.
        if (TextSizer* sizer = description->gameObject().GetComponent<TextSizer>())
            sizer->Refresh();
    }
}

// Does nothing unless view model, camera and picture frame are all there; a missing description
// only leaves the text empty. The running share is held in `_shares`, apart from the subscriptions
// of Start.
void CollectionBuildingUIView::Share() {
    CollectionBuildingUIViewModel* model = viewModel();
    IslandCameraController* camera = islandCameraController.Get();
    UiKit::RectTransform* frame = rootImageIsland.Get();
    if (!model || !camera || !frame) return;
    ZtText* description = textDescription.Get();
    _shares.Add(ShareFramedIsland(*model, *camera, *frame, "share_building", _buildingName,
                                  description ? description->text() : std::string(), kPrefix));
}

void CollectionBuildingUIView::PopPages(int count) {
    // The stack is looked up once, through this page, before anything is popped. Repeating the
    // lookup inside the loop could fail, as the first Pop may already have taken this page off.
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    if (!stack) {
        Engine::Log::Warning(std::string(kPrefix) + "closed while on no navigation stack");
        return;
    }
    for (int i = 0; i < count; ++i)
        stack->Pop();
}

void CollectionBuildingUIView::EnableInspectCamera(bool enabled) {
    if (BuildingsController* buildings = buildingsController.Get())
        buildings->SetInspectCameraEnable(enabled);
}

// Undone step by step in ResignFocus; a new effect switched on here needs its counterpart there.
void CollectionBuildingUIView::BecomeFocusedElement() {
    PageEventTrackingUIView::BecomeFocusedElement();
    EnableInspectCamera(true);
    if (IslandUIView* island = islandUIView.Get()) island->ToggleIslandThemeView(true);
}

void CollectionBuildingUIView::ResignFocus(bool isPopped) {
    PageEventTrackingUIView::ResignFocus(isPopped);
    if (BuildingProgressbar* bar = progressbar.Get()) bar->Clear();
    // Runs whether or not the page was popped. Afterwards the list is empty and paging does
    // nothing until Init is called again.
    if (CollectionBuildingUIViewModel* model = viewModel()) model->ReleaseData();
    EnableInspectCamera(false);
    if (IslandUIView* island = islandUIView.Get()) island->ToggleIslandThemeView(false);
}

// Applies the colours that do not depend on the building. The backgrounds of the two upgrade
// buttons and the progress bar's item background are set in SetBuilding, because they change with
// the record or the island.
void CollectionBuildingUIView::UpdateUI() {
    if (BuildingProgressbar* bar = progressbar.Get()) {
        bar->SetProgressbarColors(General("black_alpha", "300"), General("primary_blue", "400"),
                                  General("secondary_gray", "100"));
        bar->SetBorderColor(General("secondary_gray", "100"));
        bar->SetArrowColor(General("secondary_gray", "300"), General("primary_blue", "700"));
    }
    if (ZtText* text = textReachedMaxLevel.Get())
        text->SetColor(ToColor(General("primary_blue", "700")));
    if (UserGemAmount* gems = userGemAmount.Get()) {
        gems->SetBackgroundColor(General("black_alpha", "200"));
        gems->SetTextColor(General("white_alpha", "900"), Colors::LightTheme().TextError());
    }
    if (UiKit::Image* image = descriptionBackground.Get())
        image->SetColor(ToColor(General("secondary_gray", "100")));
    if (UiKit::Image* image = descriptionHandle.Get())
        image->SetColor(ToColor(General("secondary_gray", "400")));
    if (ZtButton* button = btnClose.Get())
        button->SetButtonColor(ToColor(General("black_alpha", "600")));
    if (ZtButton* button = btnNext.Get())
        button->SetButtonColor(ToColor(General("white_alpha", "800")));
    if (ZtButton* button = btnPrev.Get())
        button->SetButtonColor(ToColor(General("white_alpha", "900")));
    if (ZtButton* button = btnShare.Get())
        button->SetButtonColor(ToColor(General("white_alpha", "1000")));
    if (ZtText* text = textDescription.Get())
        text->SetColor(ToColor(General("black_alpha", "600")));
}

}  // namespace Mirelo::IslandScene
