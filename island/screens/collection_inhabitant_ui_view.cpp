/*
 * Shows one inhabitant at a time and lets the player page, share and close. Init passes the list
 * to the view model, and Start subscribes to the record shown there. Arrow buttons and swipes only
 * ask the model to move; the page is redrawn when the model's record changes, through
 * SetInhabitant. Swipes are heard only between OnEnable and OnDisable, and ResignFocus lets go of
 * the portrait and the model's data. Widget fields may be unset, so each is tested before use.
 */
#include "island/screens/collection_inhabitant_ui_view.h"

#include "island/screens/collection_building_ui_view.h"
#include "island/screens/collection_share.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/log.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "platform/uikit/rect_transform.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/screen/color_scheme.h"
#include "ui/text/text_sizer.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[CollectionInhabitantUIView :] ";

// Maps bytes to the range 0 to 1, so 255 becomes 1 and 51 becomes 0.2. The float divisor matters:
// integer division would turn everything below 255 into 0.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Gfx::Color32 General(std::string_view type, std::string_view option) {
    return Colors::GetGeneralColor(type, option);
}

// Switches the whole game object, not just the component, and ignores a field that is not set.
void SetActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

// Without a view model the list is dropped and the page stays as it was.
void CollectionInhabitantUIView::Init(std::vector<InhabitantItemRef> inhabitantList,
                                      int initInhabitantId) {
    if (CollectionInhabitantUIViewModel* model = viewModel())
        model->Init(std::move(inhabitantList), initInhabitantId);
}

// Wires the page once. Callbacks are delivered later on the main thread, when the view or model
// may already be gone, so they hold an Engine::Ref and test it instead of using a captured
// pointer. Without a model nothing is wired, not even the close button.
void CollectionInhabitantUIView::Start() {
    CollectionInhabitantUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<CollectionInhabitantUIView>(this);
    auto modelRef = Engine::Ref<CollectionInhabitantUIViewModel>(model);
    // The filter keeps null records out, because the subscriber dereferences what it gets.
    _disposables.Add(model->ShowingInhabitant()
                         .AsObservable()
                         .Where([](const InhabitantItemRef& record) { return record != nullptr; })
                         .ObserveOnMainThread()
                         .Subscribe([self](const InhabitantItemRef& record) {
                             if (auto* view = self.Get()) view->SetInhabitant(*record);
                         }));
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(
            close->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                auto* view = self.Get();
                if (!view) return;
                // The stack is looked up at the click, not at the start, so it is the one the page
                // is on by then. Without a stack the click does nothing.
                auto stack = Navigation::CurrentNavigationStack(
                    Navigation::StackElementRef<Navigation::IStackElement>(view));
                if (stack) stack->Pop();
            }));
    // Swipe and button share one stream per direction, and only the clicks are throttled. If a
    // button is missing, swipes still page. The left subject stands for the previous record and
    // the right one for the next, whatever way the finger moved.
    Rx::Observable<Rx::Unit> previous = _swipeLeftSubject.AsObservable();
    Rx::Observable<Rx::Unit> next = _swipeRightSubject.AsObservable();
    if (ZtButton* button = btnPrev.Get()) previous = previous.Merge(button->ThrottledClick());
    if (ZtButton* button = btnNext.Get()) next = next.Merge(button->ThrottledClick());
    _disposables.Add(previous.ObserveOnMainThread().Subscribe([modelRef](const Rx::Unit&) {
        if (auto* m = modelRef.Get()) m->ShowPrevInhabitant();
    }));
    _disposables.Add(next.ObserveOnMainThread().Subscribe([modelRef](const Rx::Unit&) {
        if (auto* m = modelRef.Get()) m->ShowNextInhabitant();
    }));
    if (ZtButton* share = btnShare.Get())
        _disposables.Add(
            share->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                if (auto* view = self.Get()) view->Share();
            }));
}

void CollectionInhabitantUIView::OnEnable() {
    auto self = Engine::Ref<CollectionInhabitantUIView>(this);
    // The touch source is global, so the subscription follows the enabled state; a disabled page
    // would otherwise go on reacting to swipes.
    _fingerSwipe = Input::Touch::Current().OnFingerSwipe.Subscribe([self](const Input::Finger& f) {
        if (auto* view = self.Get()) view->OnSwipe(f.SwipeScreenDelta());
    });
}

void CollectionInhabitantUIView::OnDisable() {
    _fingerSwipe.Reset();
}

void CollectionInhabitantUIView::OnSwipe(Engine::Vector2 screenDelta) {
    // An enabled page need not be open, so swipes that arrive while it is not are ignored here.
    if (!isViewOpened()) return;
    std::optional<CollectionSwipe> swipe = CollectionSwipeOf(screenDelta);
    if (!swipe) return;
    // A finger moving right, such as (100, 0), means Previous and so goes to the left subject.
    // (100, 60) is too steep and has already returned above.
    if (*swipe == CollectionSwipe::Previous)
        _swipeLeftSubject.OnNext(Rx::unit);
    else
        _swipeRightSubject.OnNext(Rx::unit);
}

// Redraws the page for one record. The same widgets serve every record, so both branches must set
// each property that differs; anything left out would keep its look from the record before.
void CollectionInhabitantUIView::SetInhabitant(
    const CollectionListGroupInhabitantItemData& record) {
    // Returns before the log call, so a record without an inhabitant is not counted as a slide and
    // the former picture stays.
    if (!record.inhabitant) return;
    Events::AnalyticsEventExtension::Log(
        "slide_view", {{"slide_name", "inhabitant_" + std::to_string(record.inhabitant->id)}});
    UiKit::Image* image = imageInhabitant.Get();
    // The avatar is set for locked inhabitants as well; the colour and material chosen below are
    // what make them look different.
    if (image) image->SetSprite(record.avatar);
    if (record.isUnlocked) {
        if (image) {
            image->SetColor(ToColor(ColorScheme::WHITE));
            // Takes off the tint material that a locked record shown before may have left on the
            // image.
            image->SetMaterial(nullptr);
        }
        if (Engine::GameObject* description = rootDescription.Get()) description->SetActive(true);
        SetActive(textPlaceholder.Get(), false);
        SetActive(btnShare.Get(), true);
        if (ZtText* name = textName.Get()) name->SetTextByKey(record.inhabitant->GetNameKey());
        if (ZtText* description = textDescription.Get()) {
            description->SetTextByKey(record.inhabitant->GetDescriptionKey());
            // The refresh follows the new text, since the sizer would otherwise work from the
            // previous description.
            if (TextSizer* sizer = description->gameObject().GetComponent<TextSizer>())
                sizer->Refresh();
        }
    } else {
        if (image) {
            image->SetColor(ToColor(ColorScheme::GRAY_60));
            image->SetMaterial(tintMaterial);
        }
        // The old description text remains in the hidden object. The share button is hidden along
        // with it, so that text is not sent for a locked inhabitant.
        if (Engine::GameObject* description = rootDescription.Get()) description->SetActive(false);
        SetActive(textPlaceholder.Get(), true);
        SetActive(btnShare.Get(), false);
        if (ZtText* name = textName.Get()) name->SetTextByKey("island_build_unknown");
    }
    // Outside the branches, because the background follows the record's island whether the
    // inhabitant is unlocked or not.
    if (UiKit::Image* background = imageInhabitantBackground.Get())
        background->SetColor(ToColor(Colors::GetIslandColor(record.islandId, "collection")));
}

void CollectionInhabitantUIView::Share() {
    CollectionInhabitantUIViewModel* model = viewModel();
    IslandCameraController* camera = islandCameraController.Get();
    UiKit::Image* background = imageInhabitantBackground.Get();
    // The background's rectangle is the frame for the picture, so without it, the camera or the
    // model nothing is shared.
    UiKit::RectTransform* area =
        background ? UiKit::RectTransform::Of(background->gameObject()) : nullptr;
    if (!model || !camera || !area) return;
    ZtText* name = textName.Get();
    ZtText* description = textDescription.Get();
    // The texts are read from the widgets at the click, so the share carries what is on screen. An
    // unset text field gives an empty string and does not stop the share.
    _shares.Add(ShareFramedIsland(*model, *camera, *area, "share_inhabitant",
                                  name ? name->text() : std::string(),
                                  description ? description->text() : std::string(), kPrefix));
}

// Runs the same way whether the page was popped or only lost focus. The portrait is cleared by
// hand, because Start filters out null records and so would not redraw for one.
void CollectionInhabitantUIView::ResignFocus(bool isPopped) {
    PageEventTrackingUIView::ResignFocus(isPopped);
    if (UiKit::Image* image = imageInhabitant.Get()) image->SetSprite(nullptr);
    if (CollectionInhabitantUIViewModel* model = viewModel()) model->ReleaseData();
}

// Sets the colours that are the same for every record. The portrait and its background are left
// out, as SetInhabitant colours them per record.
void CollectionInhabitantUIView::UpdateUI() {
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
    for (ZtText* text : {textDescription.Get(), textName.Get()})
        if (text) text->SetColor(ToColor(General("black_alpha", "600")));
}

}  // namespace Mirelo::IslandScene
