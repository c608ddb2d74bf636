/*
 * Binds the collection page's scene references to its view model. Init names and colours the page
 * and asks the model for records; the model publishes them, and the subscription made in Start
 * passes them to the header pictures and the list. The description takes another way: Init only
 * stores its key, and BecomeFocusedElement sets the text once the width is known. A tap travels
 * through OnItemClicked to Push, and a pop empties the pictures and the list before the model.
 */
#include "island/screens/collection_ui_view.h"

#include "platform/engine/log.h"
#include "platform/uikit/layout_rebuilder.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/text/text_height_resizer.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[CollectionUIView :] ";

Engine::Color ToColor(Gfx::Color32 c) {
    // Maps each channel from 0..255 to 0..1, so 255 gives 1.0 and 51 gives 0.2.
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

void CollectionUIView::Init(const IslandManager::IslandRef& island) {
    if (!island) return;
    if (ZtText* name = textIslandName.Get()) {
        name->SetTextByKey(island->GetNameKey());
        name->SetColor(ToColor(Colors::GetIslandColor(island->id, "primarydeep")));
    }
    // Held back until the page gets focus, since the text's wrapping depends on a width that is
    // read there.
    _currentDescriptionKey = island->GetDescriptionKey();
    if (ZtText* description = textIslandDescription.Get())
        description->SetColor(ToColor(Colors::GetIslandColor(island->id, "primary")));
    if (CollectionUIViewModel* model = viewModel()) model->SetIslandData(island);
}

void CollectionUIView::Start() {
    CollectionUIViewModel* model = viewModel();
    if (!model) return;
    // The handlers keep a Ref instead of the raw this and check it on each call, so an event
    // delivered after the view is gone does nothing.
    auto self = Engine::Ref<CollectionUIView>(this);
    // ReleaseData publishes null, which is filtered out here because ShowCollectionData takes a
    // reference to the data; ResignFocus therefore clears the pictures and tiles itself.
    _disposables.Add(model->CollectionData()
                         .AsObservable()
                         .Where([](const CollectionUIViewModel::CollectionDataRef& data) {
                             return data != nullptr;
                         })
                         .ObserveOnMainThread()
                         .Subscribe([self](const CollectionUIViewModel::CollectionDataRef& data) {
                             if (auto* view = self.Get()) view->ShowCollectionData(*data);
                         }));
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(
            close->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                auto* view = self.Get();
                if (!view) return;
                if (auto stack = Navigation::CurrentNavigationStack(
                        Navigation::StackElementRef<Navigation::IStackElement>(view)))
                    stack->Pop();
            }));
    if (CollectionListView* list = collectionListView.Get())
        _disposables.Add(list->ItemDidClick().ObserveOnMainThread().Subscribe(
            [self](const CollectionItemRef& record) {
                if (auto* view = self.Get()) view->OnItemClicked(record);
            }));
}

void CollectionUIView::ShowCollectionData(const CollectionUIViewModel::IslandCollectionData& data) {
    if (UiKit::Image* header = imageHeader.Get()) header->SetSprite(data.headerSprite);
    if (UiKit::Image* background = imageHeaderBackground.Get())
        background->SetSprite(data.headerBackgroundSprite);
    if (CollectionListView* list = collectionListView.Get()) {
        list->SetData(data.dataSet);
        list->UpdateLayout();
    }
}

void CollectionUIView::OnItemClicked(const CollectionItemRef& record) {
    CollectionUIViewModel* model = viewModel();
    if (!model || !record) return;
    // The record's dynamic type picks the page; a record of neither type is ignored.
    if (auto building =
            std::dynamic_pointer_cast<const CollectionListGroupBuildingItemData>(record)) {
        CollectionBuildingUIView* page = collectionBuildingUIView.Get();
        if (!page || !building->building) return;
        // The page gets the whole list in tile order plus the tapped id, and is initialised before
        // the push so that it comes up with its entry already chosen.
        page->Init(model->BuildingItems(), building->building->id);
        Push(Navigation::StackElementRef<Navigation::IStackElement>(page));
    } else if (auto inhabitant =
                   std::dynamic_pointer_cast<const CollectionListGroupInhabitantItemData>(record)) {
        CollectionInhabitantUIView* page = collectionInhabitantUIView.Get();
        if (!page || !inhabitant->inhabitant) return;
        page->Init(model->InhabitantItems(), inhabitant->inhabitant->id);
        Push(Navigation::StackElementRef<Navigation::IStackElement>(page));
    }
}

void CollectionUIView::Push(Navigation::StackElementRef<Navigation::IStackElement> element) {
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    if (!stack) {
        Engine::Log::Warning(std::string(kPrefix) + "a detail page asked for off any stack");
        return;
    }
    stack->Push(element);
}

void CollectionUIView::BecomeFocusedElement() {
    PageEventTrackingUIView::BecomeFocusedElement();
    ZtText* description = textIslandDescription.Get();
    if (!description) return;
    if (UiKit::RectTransform* content = descriptionContent.Get()) {
        const float width = content->rect().width;
        // The stored width starts at 0, so the first focus with a real width runs the whole block;
        // coming back from a detail page at the same width, say 300 both times, skips the rebuild.
        if (width != _latestDescriptionWidth) {
            _latestDescriptionWidth = width;
            if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(description->gameObject())) {
                // Only the width is changed and the height kept; the immediate rebuild puts the
                // new width in force before the text is set below.
                rect->SetSizeDelta({width, rect->sizeDelta().y});
                UiKit::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
            if (UiKit::TextComponent* text = description->textComponent())
                text->SetTextWrappingMode(description->ThaiResizeTextWrappingMode());
            if (TextHeightResizer* resizer = description->textHeightResizer.Get())
                if (CollectionUIViewModel* model = viewModel())
                    resizer->isAddBreakLineWithoutWrap =
                        model->ShouldAddBreakLineWithoutWrapOverFlow();
        }
    }
    // Set on every focus, even at an unchanged width, because Init may have stored another
    // island's key.
    description->SetTextByKey(_currentDescriptionKey);
}

void CollectionUIView::ResignFocus(bool isPopped) {
    PageEventTrackingUIView::ResignFocus(isPopped);
    // A page merely covered by a detail page keeps its tiles and pictures; only a pop releases
    // them.
    if (!isPopped) return;
    if (UiKit::Image* header = imageHeader.Get()) header->SetSprite(nullptr);
    if (UiKit::Image* background = imageHeaderBackground.Get()) background->SetSprite(nullptr);
    // The list lets go of its tiles while the model still holds their records.
    if (CollectionListView* list = collectionListView.Get()) list->ReleaseData();
    if (CollectionUIViewModel* model = viewModel()) model->ReleaseData();
}

void CollectionUIView::UpdateUI() {
    if (UiKit::Image* bottom = imageBottomBackground.Get())
        bottom->SetColor(ToColor(Colors::LightTheme().BGGray()));
    if (UiKit::Image* background = imageBackground.Get())
        background->SetColor(ToColor(Colors::GetGeneralColor("black_alpha", "400")));
}

}  // namespace Mirelo::IslandScene
