/*
 * Shows the host's outfits as a column of reusable cells and closes the screen once the user has
 * chosen something. Start loads the current outfit and subscribes to the view model's two streams;
 * a new list goes through SetOutfits, which makes missing cells with LoadOutfitCell and refills
 * the others, while a change of outfit only moves the selected mark. Taps go back to the view
 * model, after which PopSelf leaves the stack. Cells are addressed by position in the list but
 * matched to the current outfit by id.
 */
#include "home/outfit/outfit_ui_view.h"

#include "platform/assets/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"
#include "ui/theme/i_theme.h"

namespace Mirelo::HomeScene {

namespace {

Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

constexpr double kClickThrottleSeconds = 0.5;

}  // namespace

void OutfitUIView::Start() {
    OutfitUIViewModel* model = viewModel();
    if (!model) return;
    // Init comes first so that the stored outfit is known before a list arrives and SetOutfits
    // compares its ids with it.
    model->Init();
    Engine::Ref<OutfitUIView> self(this);
    if (ZtButton* close = btnClose.Get()) {
        _disposables.Add(close->ButtonDidClick()
                             .ThrottleFirst(kClickThrottleSeconds,
                                            Rx::Scheduler::MainThreadIgnoreTimeScale())
                             .ObserveOnMainThread()
                             .Subscribe([self](const Rx::Unit&) {
                                 if (OutfitUIView* view = self.Get()) view->PopSelf();
                             }));
    }
    _disposables.Add(model->SetOutfitsEvent().ObserveOnMainThread().Subscribe(
        [self](const OutfitUIViewModel::OutfitList& outfits) {
            if (OutfitUIView* view = self.Get()) view->SetOutfits(outfits);
        }));
    _disposables.Add(model->OnMascotOutfitChanged().ObserveOnMainThread().Subscribe(
        [self](const int& id) {
            OutfitUIView* view = self.Get();
            if (!view) return;
            // Compares every cell, so the old mark is cleared in the same pass that sets the new
            // one.
            for (const auto& ref : view->_outfitCells)
                if (OutfitCell* cell = ref.Get()) cell->SetIsUsing(cell->OutfitID() == id);
        }));
}

void OutfitUIView::SetOutfits(const OutfitUIViewModel::OutfitList& outfits) {
    // A missing list and an empty one differ: no list turns the feature off, while an empty list
    // leaves it on with all cells hidden.
    _isFeatureOn = outfits.has_value();
    if (!outfits) {
        Engine::Log::Warning("OutfitUIView is off because outfits == null");
        for (const auto& ref : _outfitCells)
            if (OutfitCell* cell = ref.Get()) cell->gameObject().SetActive(false);
        return;
    }
    const int n = static_cast<int>(outfits->size());
    // Only the shortfall is made. With 3 cells, a list of 5 adds 2, and a list of 2 adds none and
    // hides the third cell.
    if (static_cast<int>(_outfitCells.size()) < n)
        LoadOutfitCell(n - static_cast<int>(_outfitCells.size()));
    OutfitUIViewModel* model = viewModel();
    const int current = model ? model->CurrentMascotOutfit() : 0;
    // Runs over the cells that exist, not over the list, so it stays in range when LoadOutfitCell
    // had to stop early.
    for (size_t i = 0; i < _outfitCells.size(); ++i) {
        OutfitCell* cell = _outfitCells[i].Get();
        if (!cell) continue;
        if (static_cast<int>(i) < n) {
            cell->gameObject().SetActive(true);
            cell->SetData((*outfits)[i]);
            cell->SetIsUsing(cell->OutfitID() == current);
        } else {
            cell->gameObject().SetActive(false);
        }
    }
}

// Appends up to `count` cells. A failure is logged and ends the loop without throwing; cells
// already added stay, and the next SetOutfits asks again for those still lacking.
void OutfitUIView::LoadOutfitCell(int count) {
    if (!cellTemplate) {
        Engine::Log::Error("[OutfitUIView] no cell template");
        return;
    }
    Engine::Ref<OutfitUIView> self(this);
    for (int i = 0; i < count; ++i) {
        OutfitCell* cell = nullptr;
        try {
            Engine::GameObject& go = cellTemplate->Instantiate(cellRoot.Get());
            cell = go.GetComponent<OutfitCell>();
            if (!cell) {
                Engine::Log::Error("[OutfitUIView] the cell template has no OutfitCell");
                // The instance is already in the scene at this point, so it is destroyed rather
                // than left behind as an unusable object.
                Engine::Object::Destroy(go);
                return;
            }
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[OutfitUIView] cannot make a cell");
            return;
        }
        // Before the cell joins the list, because SetOutfits calls SetData on it right afterwards
        // and Init's subscription must be there to hear the id.
        cell->Init();
        cell->UpdateUI();
        // Subscribed once per cell and kept for the life of the view; refilling a cell needs no
        // new subscription, as the id is taken at the click.
        _disposables.Add(cell->OnClickApply().ObserveOnMainThread().Subscribe([self](const int& id) {
            OutfitUIView* view = self.Get();
            if (!view) return;
            if (OutfitUIViewModel* model = view->viewModel()) model->ApplyOutfit(id);
            view->PopSelf();
        }));
        _disposables.Add(cell->OnClickInfo().ObserveOnMainThread().Subscribe([self](const int& id) {
            OutfitUIView* view = self.Get();
            if (!view) return;
            if (OutfitUIViewModel* model = view->viewModel()) model->ShowOutfitInfo(id);
            view->PopSelf();
        }));
        _outfitCells.emplace_back(cell);
    }
}

void OutfitUIView::BecomeFocusedElement() {
    // Focus can come back while the screen is already open; it is then not opened again, but the
    // page view is logged each time.
    if (!isViewOpened()) Open();
    if (OutfitUIViewModel* model = viewModel()) model->LogMascotOutfitEvent();
}

void OutfitUIView::UpdateUI() {
    for (const auto& ref : _outfitCells)
        if (OutfitCell* cell = ref.Get()) cell->UpdateUI();
    const Engine::Color dark = ToColor(Colors::GetGeneralColor("black_alpha", "600"));
    if (ZtText* title = textPageTitle.Get()) {
        title->SetTextByKey("mascot_outfit_page_title");
        title->SetColor(dark);
    }
    if (UiKit::Image* background = imageBackground.Get())
        background->SetColor(ToColor(Colors::LightTheme().BGGray()));
    if (UiKit::Image* dim = imageDim.Get()) dim->SetColor(dark);
    if (ZtButton* close = btnClose.Get()) close->SetButtonColor(dark);
}

void OutfitUIView::PopSelf() {
    // Does nothing when no stack is found for this view. Pop removes the top element, so this
    // relies on the view being on top.
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    if (stack) stack->Pop();
}

}  // namespace Mirelo::HomeScene
