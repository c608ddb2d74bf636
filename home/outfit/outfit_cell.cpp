/*
 * Fills and colours one outfit cell and turns taps on its buttons into outfit ids. SetData stores
 * the outfit, switches the groups and the preview at once and publishes the id; the subscription
 * made by Init passes that id to LoadTexts, which reads the outfit's asset and lets UpdateUI show
 * the keys found there. Init has to run before the first SetData, because a subject does not
 * replay earlier ids to a later subscriber. The callbacks hold the cell by Engine::Ref, and
 * OnDestroy ends the subscriptions.
 */
#include "home/outfit/outfit_cell.h"

#include <utility>

#include "foundation/data/outfit_data.h"
#include "platform/assets/catalog.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/image.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/theme/i_theme.h"

namespace Mirelo::HomeScene {

namespace {

// Maps each 0 to 255 channel to 0 to 1: 255 gives 1.0 and 51 gives 0.2. The float divisor matters,
// since integer division would turn every value below 255 into 0.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Engine::Color General(const char* type, const char* option) {
    return ToColor(Colors::GetGeneralColor(type, option));
}

constexpr double kClickThrottleSeconds = 0.5;

}  // namespace

OutfitCell::~OutfitCell() = default;

void OutfitCell::Init() {
    Engine::Ref<OutfitCell> self(this);
    _disposables.Add(_onSetDataSubject.AsObservable().ObserveOnMainThread().Subscribe(
        [self](const int& id) {
            if (OutfitCell* cell = self.Get()) cell->LoadTexts(id);
        }));
}

void OutfitCell::LoadTexts(int id) {
    // The handle is shared by both callbacks below, so it outlives this call and whichever
    // callback runs can release it.
    auto handle = std::make_shared<Assets::AssetHandle<Data::OutfitData>>(
        Assets::LoadAssetAsync<Data::OutfitData>(Data::OutfitData::AssetKey(id)));
    Engine::Ref<OutfitCell> self(this);
    _disposables.Add(Rx::FromTask(handle->ToTask())
                         .ObserveOnMainThread()
                         .Subscribe(
                             [self, handle, id](const Assets::AssetRef<Data::OutfitData>& data) {
                                 // If outfit 1 is still loading when SetData stores outfit 2,
                                 // OutfitID() is 2 when the result for 1 arrives, and its keys are
                                 // dropped.
                                 OutfitCell* cell = self.Get();
                                 // A later outfit given to the cell meanwhile wins.
                                 if (cell && data && cell->OutfitID() == id) {
                                     cell->_lockKey = data->lock_key;
                                     cell->_nameKey = data->name_key;
                                     cell->UpdateUI();
                                 }
                                 // Released outside the check, so a dropped result gives up its
                                 // asset too. The keys have been copied into the cell's own
                                 // strings by then.
                                 if (handle->IsValid()) handle->Release();
                             },
                             [handle, id](const Rx::Error& error) {
                                 Engine::Log::Warning("[OutfitCell] outfit " + std::to_string(id) +
                                                      " has no content: " +
                                                      Engine::Log::Describe(error));
                                 if (handle->IsValid()) handle->Release();
                             }));
}

void OutfitCell::SetData(const Outfits::Outfit& outfit) {
    // Stored before the id is published, because the load callback compares its id with
    // OutfitID().
    _thisOutfit = outfit;
    _onSetDataSubject.OnNext(outfit.id);
    if (Engine::GameObject* group = groupLock.Get()) group->SetActive(!outfit.unlock);
    if (Engine::GameObject* group = groupUnlock.Get()) group->SetActive(outfit.unlock);
    if (UiKit::Image* preview = mascotPreview.Get()) {
        // The range tests come before the lookup and short-circuit it. With three sprites, ids 0
        // to 2 can have a preview, while -1, 3 or an empty slot counts as unknown and switches the
        // image off.
        const bool known = outfit.id >= 0 && static_cast<size_t>(outfit.id) < mascotSprites.size() &&
                           mascotSprites[static_cast<size_t>(outfit.id)];
        if (known) {
            preview->SetSprite(mascotSprites[static_cast<size_t>(outfit.id)]);
        } else {
            Engine::Log::Warning("[OutfitCell] no preview for outfit " + std::to_string(outfit.id));
            preview->SetSprite(nullptr);
        }
        preview->SetEnabled(known);
    }
}

// In the built cell both objects sit inside the unlock group, so a locked outfit shows neither of
// them whatever is set here.
void OutfitCell::SetIsUsing(bool isUsing) {
    if (ZtText* text = textUsing.Get()) text->gameObject().SetActive(isUsing);
    if (ZtTextButton* button = btnApply.Get()) button->gameObject().SetActive(!isUsing);
}

// Also runs before any asset has loaded, when both keys are still empty; the text is then left
// alone and only the colour is set.
void OutfitCell::UpdateUI() {
    if (ZtText* text = textInfo.Get()) {
        if (!_lockKey.empty()) text->SetTextByKey(_lockKey);
        text->SetColor(General("black_alpha", "600"));
    }
    if (ZtText* text = textName.Get()) {
        if (!_nameKey.empty()) text->SetTextByKey(_nameKey);
        text->SetColor(General("black_alpha", "800"));
    }
    if (UiKit::Image* background = imageBackground.Get())
        background->SetColor(ToColor(Colors::LightTheme().BGWhite()));
    if (ZtTextButton* button = btnApply.Get()) {
        button->SetTextByKey("common_apply");
        button->SetBackgroundColor(General("primary_blue", "300"));
        button->SetTextColor(General("primary_blue", "700"));
    }
    if (ZtText* text = textUsing.Get()) {
        text->SetTextByKey("common_selected");
        text->SetColor(General("primary_blue", "700"));
    }
    if (ZtButton* button = btnInfo.Get()) button->SetButtonColor(General("black_alpha", "600"));
}

// The id is read at the moment of the click, not when subscribing, so one subscription stays right
// when the cell is given another outfit. Without a button the stream never emits.
Rx::Observable<int> OutfitCell::OnClickApply() {
    ZtTextButton* button = btnApply.Get();
    if (!button) return Rx::Never<int>();
    Engine::Ref<OutfitCell> self(this);
    return button->ButtonDidClick()
        .ThrottleFirst(kClickThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
        .Select([self](const Rx::Unit&) { return self ? self->OutfitID() : 0; });
}

Rx::Observable<int> OutfitCell::OnClickInfo() {
    ZtButton* button = btnInfo.Get();
    if (!button) return Rx::Never<int>();
    Engine::Ref<OutfitCell> self(this);
    return button->ButtonDidClick()
        .ThrottleFirst(kClickThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
        .Select([self](const Rx::Unit&) { return self ? self->OutfitID() : 0; });
}

void OutfitCell::OnDestroy() { _disposables.Dispose(); }

}  // namespace Mirelo::HomeScene
