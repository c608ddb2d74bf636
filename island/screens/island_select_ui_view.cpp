/*
 * Runs the island select page. Init turns the view model's previews into pictures for the
 * carousel, and every index the carousel emits goes to UpdateIslandInfo, which picks description,
 * enter or purchase button for that island. Syncing, entering, buying and closing are coroutines
 * that wait on the view model and use a Ref to learn whether the page still exists afterwards.
 * _isSynchronizeAnimFinish ties them together: while it is false, UpdateIslandInfo shows neither
 * enter nor purchase.
 */
#include "island/screens/island_select_ui_view.h"

#include <exception>
#include <memory>

#include "core/state/main_thread.h"
#include "foundation/events/analytics_event_extension.h"
#include "host_link/api/api_provider.h"
#include "island/screens/offline_tips_animator.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/rx/routine_conversions.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/text_component.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/text/localization_manager.h"
#include "ui/text/text_height_resizer.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::IslandScene {

namespace {

// An exception_ptr reveals its type only by being thrown again. A null pointer and every other
// exception type give false.
bool IsNetworkUnavailable(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Utility::APIProvider::NetworkUnavailable&) {
        return true;
    } catch (...) {
    }
    return false;
}

Engine::Color General(std::string_view type, std::string_view option) {
    return Widgets::ToColor(Colors::GetGeneralColor(type, option));
}

// Packs as alpha, red, green, blue from the top byte down: opaque blue becomes 0xFF0000FF, the
// form the page dots take.
uint32_t Packed(Gfx::Color32 c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// A coroutine of its own: a lambda's captures would not outlive its first pause.
Async::Routine WhilePlaying(Engine::Ref<OfflineTipsAnimator> tips) {
    // Checks once per frame, and also ends when the indicator is destroyed, so a waiting caller is
    // not left hanging.
    while (tips.IsAlive() && tips->AnimatorPlaying())
        co_yield Async::WaitForEndOfFrame{};
}

// A price of 0 still counts as on sale; a negative price or a product id of 0 does not.
bool IsOnSale(const IslandPreviewItemData& item) { return item.productId > 0 && item.price >= 0; }

// Null is skipped here and in the overload below, so a template may leave out parts of the page.
void SetShown(Engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Deferred, so the previews are requested on subscription and not on the call. If the page or its
// model is gone by then, the stream just ends without a value.
Rx::Observable<Rx::Unit> IslandSelectUIView::WaitForIslandInit(int islandId, int selectIndex) {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    return Rx::Defer([self, islandId, selectIndex] {
        IslandSelectUIView* view = self.Get();
        if (!view || !view->viewModel()) return Rx::Empty<Rx::Unit>();
        return view->viewModel()
            ->GetGemProductIslandPreviews()
            .ObserveOnMainThread()
            .Select([self, islandId, selectIndex](const IslandSelectUIViewModel::PreviewResult& r) {
                if (IslandSelectUIView* v = self.Get()) {
                    v->_currentIslandId = islandId;
                    // Init has to come first: UpdateIslandInfo reads the items and the unlocked
                    // ids that Init refreshes.
                    v->Init(islandId, selectIndex, r.first);
                    v->UpdateIslandInfo(selectIndex);
                }
                return Rx::unit;
            });
    });
}

bool IslandSelectUIView::Init(int currentIslandId, int currentSelectIndex,
                              const IslandSelectUIViewModel::Previews& previews) {
    _items = previews;
    // The previous carousel stream is dropped before a new Setup; otherwise a second Init would
    // leave two handlers updating the page for one index.
    _carouselDisposable.Set(Rx::Disposable());
    if (auto* model = viewModel()) model->UpdateUnlockedIslandIds();
    _currentIslandId = currentIslandId;
    _currentSelectIndex = currentSelectIndex;
    // A longer list grows the slots and keeps the textures already made.
    if (screenShotTextureList.size() <= _items.size()) screenShotTextureList.resize(_items.size());
    _pictures.clear();
    for (size_t i = 0; i < _items.size(); ++i)
        _pictures.push_back(PictureOf(i));
    if (IslandSelectCarousel* carousel = islandSelectCarousel.Get()) {
        auto self = Engine::Ref<IslandSelectUIView>(this);
        _carouselDisposable.Set(carousel->Setup(_pictures, _currentSelectIndex)
                                    .AsObservable()
                                    .ObserveOnMainThread()
                                    .Subscribe([self](int index) {
                                        if (auto* v = self.Get()) v->UpdateIslandInfo(index);
                                    }));
    }
    // Dot 0 is just a start value; UpdateIslandInfo moves the mark to the selected index.
    if (PageIndicator* dots = pageIndicator.Get()) dots->Setup(int(_pictures.size()), 0);
    return true;
}

// Returns the user's saved screenshot as a sprite, or the island's default picture when there are
// no saved bytes or they do not decode.
std::shared_ptr<Gfx::Sprite> IslandSelectUIView::PictureOf(size_t index) {
    const IslandPreviewItemData& item = _items[index];
    const std::vector<uint8_t>& bytes = item.screenshot.userScreenshotData;
    if (bytes.empty()) return item.screenshot.defaultScreenshot;
    // The slot of an island is that of its first preview.
    size_t slot = index;
    // Looks for an earlier preview of the same island: if entries 2 and 4 both show island 3, both
    // use slot 2.
    for (size_t i = 0; i < index; ++i)
        if (_items[i].islandId == item.islandId) {
            slot = i;
            break;
        }
    std::shared_ptr<Gfx::Texture2D>& texture = screenShotTextureList[slot];
    try {
        if (!texture)
            texture = std::make_shared<Gfx::Texture2D>(
                kScreenshotSize, kScreenshotSize, Gfx::TextureFormat::RGBA8,
                "island_select_screenshot_" + std::to_string(item.islandId));
        // A slot's texture is created once and loaded again on later calls, so repeated Init calls
        // do not pile up textures.
        texture->LoadImage(bytes);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[IslandSelectUIView] island " + std::to_string(item.islandId) +
                                   ": the saved screenshot does not decode");
        return item.screenshot.defaultScreenshot;
    }
    // A saved file of another size keeps its own.
    return std::make_shared<Gfx::Sprite>(
        texture, Engine::Rect(0, 0, float(texture->width()), float(texture->height())),
        Engine::Vector2{0.5f, 0.5f}, 100.0f);
}

// Shows the island at `index` and makes it the selected one. An index outside the list, as with an
// empty one, leaves the page as it was.
void IslandSelectUIView::UpdateIslandInfo(int index) {
    if (index < 0 || size_t(index) >= _items.size()) return;
    IslandSelectUIViewModel* model = viewModel();
    if (!model) return;
    const IslandPreviewItemData& item = _items[size_t(index)];
    _currentSelectIndex = index;
    _nameKey = item.GetNameKey();
    // With island 1 current and the sync finished, an unlocked island 2 gets the enter button,
    // while island 1 shows its description alone, as the player is already there.
    if (model->unlockedIslandIds.count(item.islandId)) {
        _descriptionShown = true;
        _enterShown = item.islandId != _currentIslandId && _isSynchronizeAnimFinish;
        _purchaseShown = false;
    } else {
        _descriptionShown = false;
        _enterShown = false;
        // Without a product (no price list) there is nothing to buy.
        _purchaseShown = _isSynchronizeAnimFinish && IsOnSale(item);
        _priceText = std::to_string(item.price);
    }
    ShowInfoObjects();
    if (ZtText* name = textName.Get()) name->SetTextByKey(_nameKey);
    if (_descriptionShown) {
        if (ZtText* description = textDescription.Get()) {
            // Both outcomes write all the settings, so a change of language between two calls
            // leaves nothing over from the other layout. When true, the resizer's line breaks
            // replace the renderer's auto sizing.
            const bool thai = model->ShouldAddBreakLineWithoutWrapOverFlow();
            if (TextHeightResizer* resizer = description->textHeightResizer.Get())
                resizer->isAddBreakLineWithoutWrap = thai;
            if (UiKit::TextComponent* renderer = description->textComponent()) {
                renderer->SetTextWrappingMode(description->ThaiResizeTextWrappingMode());
                renderer->SetEnableAutoSizing(!thai);
            }
            description->SetTextByKey(item.GetDescriptionKey());
        }
    } else if (ZtTextButton* purchase = btnPurchase.Get()) {
        purchase->SetText(_priceText);
    }
    // Enter and purchase act on this index, the one whose info was last shown. Init sets
    // _currentSelectIndex but leaves this one alone.
    _selectedIndex = index;
    if (PageIndicator* dots = pageIndicator.Get()) dots->Set(index);
    // Logged on every refresh that gets this far, so also after a sync, not just when the strip
    // moves.
    Events::AnalyticsEventExtension::Log(
        "slide_view", {{"slide_name", "slide_island_" + std::to_string(item.islandId)}});
}

void IslandSelectUIView::ShowInfoObjects() {
    SetShown(rootDecription.Get(), _descriptionShown);
    SetShown(rootLockedDescription.Get(), !_descriptionShown);
    SetShown(btnEnter.Get(), _enterShown);
    SetShown(btnPurchase.Get(), _purchaseShown);
}

// With isSynchronizeAnimFinish set this merely refreshes the page. Otherwise it syncs user status,
// island status and gem products, reloads the previews on a reconnect, and then opens the buttons
// again or leaves them hidden, depending on how that went.
Async::Task<> IslandSelectUIView::PlaySyncGemProductsAnim(bool isReconnect,
                                                          bool isSynchronizeAnimFinish) {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model) co_return;
    if (isSynchronizeAnimFinish) {
        if (model->isOfflineMode()) _isSynchronizeAnimFinish = false;
        // Takes the island id as a position counted from 1: island 3 is index 2. UpdateIslandInfo
        // ignores a result outside the list.
        UpdateIslandInfo(_currentIslandId - 1);
        co_return;
    }
    SetShown(btnReconnect.Get(), false);
    Engine::Ref<OfflineTipsAnimator> tips = offlineTipsAnimator;
    if (isReconnect && tips) tips->PlaySynchronizingOpen();
    // From here until the sync ends, an info update from a moving strip hides enter and purchase.
    _isSynchronizeAnimFinish = false;
    // Kept because the strip can move during the waits; the reloaded list and the failure path
    // both return to this picture.
    const int oldIndex = _currentSelectIndex;
    bool otherError = false;
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(model->SyncUserStatus());
        if (!self.IsAlive()) co_return;
        // The unlocked ids are read again right after the user status, before anything below shows
        // an island as locked or open.
        model->UpdateUnlockedIslandIds();
        co_await MainThread::WhenEnded(model->SyncIslandStatus(_currentIslandId));
        if (!self.IsAlive()) co_return;
        co_await MainThread::WhenEnded(model->SynchronizeGemProducts());
        if (!self.IsAlive()) co_return;
        if (isReconnect) co_await MainThread::WhenEnded(WaitForIslandInit(_currentIslandId, oldIndex));
    } catch (...) {
        // Only stored here, since C++ allows no co_await inside a catch block; the handling
        // follows below.
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (error) {
        otherError = !IsNetworkUnavailable(error);
        try {
            // A failure of the handler itself is swallowed, so the page state below is set in any
            // case.
            co_await MainThread::WhenEnded(model->HandleAPIError(error, isReconnect));
        } catch (...) {
        }
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
    }
    if (model->isOfflineMode() || otherError) {
        // Plain offline mode leaves the flag false and the buttons hidden. Any other error sets it
        // to true, so the page stays usable with the data it had.
        _isSynchronizeAnimFinish = otherError;
        UpdateIslandInfo(oldIndex);
        co_return;
    }
    if (isReconnect && tips) {
        tips->PlaySynchronizingClose();
        // The closing state's hook ends the indicator's run.
        co_await MainThread::WhenEnded(Rx::FromRoutine([tips] { return WhilePlaying(tips); }));
        if (!self.IsAlive()) co_return;
    }
    _isSynchronizeAnimFinish = true;
    UpdateIslandInfo(_currentSelectIndex);
    if (tips) tips->CloseAnimRoot();
}

// Without a model this and PlaySyncIslandAnim give an empty stream, not null, so callers can
// subscribe without a check.
Rx::Observable<int> IslandSelectUIView::LoadIsland() {
    IslandSelectUIViewModel* model = viewModel();
    return model ? model->loadIslandEvent() : Rx::Empty<int>();
}

Rx::Observable<int> IslandSelectUIView::PlaySyncIslandAnim() {
    IslandSelectUIViewModel* model = viewModel();
    return model ? model->playSyncIslandAnimEvent() : Rx::Empty<int>();
}

void IslandSelectUIView::BecomeFocusedElement() {
    UIView::BecomeFocusedElement();
    Events::AnalyticsEventExtension::Log("page_view", {{"page_name", "total_island"}});
    if (PageIndicator* dots = pageIndicator.Get()) dots->UpdateIndicators();
}

// Connects buttons, page dots and model streams once. The handlers hold a Ref and do nothing when
// the page is gone; all subscriptions go into _wiring, which OnDestroy disposes.
void IslandSelectUIView::Start() {
    IslandSelectUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<IslandSelectUIView>(this);
    // Takes the action as a member pointer, so the throttling and the check for a living page are
    // written once for the three plain buttons.
    auto wire = [this, self](ZtButtonBase* button, void (IslandSelectUIView::*action)()) {
        if (!button) return;
        _wiring.Add(button->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self, action](const Rx::Unit&) {
                if (IslandSelectUIView* v = self.Get()) (v->*action)();
            }));
    };
    wire(btnClose.Get(), &IslandSelectUIView::OnCloseClicked);
    wire(btnEnter.Get(), &IslandSelectUIView::OnEnterClicked);
    wire(btnPurchase.Get(), &IslandSelectUIView::OnPurchaseClicked);
    // The filter stands before the throttle, so a tap that is refused while the indicator runs
    // does not use up the throttle's time window for the next one.
    if (ZtTextButton* reconnect = btnReconnect.Get())
        // Taps while the indicator still runs are not reconnects.
        _wiring.Add(reconnect->ButtonDidClick()
                        .Where([self](const Rx::Unit&) {
                            IslandSelectUIView* v = self.Get();
                            OfflineTipsAnimator* tips = v ? v->offlineTipsAnimator.Get() : nullptr;
                            return v && !(tips && tips->AnimatorOn());
                        })
                        .ThrottleFirst(ZtButtonBase::kButtonThrottleInSeconds,
                                       Rx::Scheduler::MainThreadIgnoreTimeScale())
                        .ObserveOnMainThread()
                        .Subscribe([self](const Rx::Unit&) {
                            if (IslandSelectUIView* v = self.Get()) v->OnReconnectClicked();
                        }));
    if (PageIndicator* dots = pageIndicator.Get())
        _wiring.Add(dots->IndicatorCellDidClick().Subscribe([self](int index) {
            // A dot click only moves the carousel; the info and the dots follow from the index the
            // carousel then emits.
            IslandSelectUIView* v = self.Get();
            if (v && v->islandSelectCarousel.Get()) v->islandSelectCarousel.Get()->SetIndex(index);
        }));
    // The buttons are already connected at this point, so a model stream that throws costs the gem
    // amount or offline updates but not the buttons.
    try {
        _wiring.Add(model->UserGemAmountDidChange().ObserveOnMainThread().Subscribe(
            [self](int amount) {
                if (IslandSelectUIView* v = self.Get()) v->SetUserGemAmount(amount);
            }));
        _wiring.Add(model->offlineModeEvent().ObserveOnMainThread().Subscribe([self](bool on) {
            IslandSelectUIView* v = self.Get();
            if (!v) return;
            if (on) {
                v->ShowReconnectBtn();
                if (OfflineTipsAnimator* tips = v->offlineTipsAnimator.Get()) tips->CloseAnimRoot();
            } else {
                SetShown(v->btnReconnect.Get(), false);
            }
        }));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandSelectUIView] wiring");
    }
}

void IslandSelectUIView::OnDestroy() {
    // Handlers are cut off before the textures go, so no late index or click works on a
    // half-cleared page.
    _carouselDisposable.Dispose();
    _wiring.Dispose();
    // The strip's sprites keep what they still show; the slots go now.
    screenShotTextureList.clear();
    UIView::OnDestroy();
}

void IslandSelectUIView::SetUserGemAmount(int amount) {
    if (UserGemAmount* gems = userGemAmount.Get()) gems->SetGemAmount(amount);
}

void IslandSelectUIView::ShowReconnectBtn() {
    if (OfflineTipsAnimator* tips = offlineTipsAnimator.Get()) tips->CloseAnimRoot();
    ZtTextButton* reconnect = btnReconnect.Get();
    if (!reconnect) return;
    reconnect->gameObject().SetActive(true);
    reconnect->initialAlpha = kReconnectAlpha;
    if (UiKit::CanvasGroup* group = reconnect->canvasGroup()) group->SetAlpha(kReconnectAlpha);
}

void IslandSelectUIView::OnReconnectClicked() {
    if (_reconnecting) return;
    ReconnectAsync();
}

Async::Task<> IslandSelectUIView::ReconnectAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    // Set before the first wait, so a second tap in the meantime returns in OnReconnectClicked.
    _reconnecting = true;
    try {
        co_await PlaySyncGemProductsAnim(true, false);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandSelectUIView] reconnect");
    }
    // The flag is a member, so it may be cleared only while the page exists. A sync that threw
    // comes here too, which lets the user try again.
    if (!self.IsAlive()) co_return;
    if (OfflineTipsAnimator* tips = offlineTipsAnimator.Get()) tips->CloseAnimRoot();
    _reconnecting = false;
}

// Applies colours and text keys to whatever parts the template has. It may run repeatedly, for
// which UpdateLockedOrder keeps its own memory of the starting order.
void IslandSelectUIView::UpdateUI() {
    const Engine::Color ink600 = General("black_alpha", "600");
    const Engine::Color ink400 = General("black_alpha", "400");
    const Engine::Color white = General("white_alpha", "1000");
    const Engine::Color gray800 = General("secondary_gray", "800");
    ITheme& theme = Colors::LightTheme();
    if (ZtButton* close = btnClose.Get()) close->SetButtonColor(ink600);
    if (ZtText* name = textName.Get()) name->SetColor(ink600);
    if (ZtText* description = textDescription.Get()) description->SetColor(ink400);
    if (UiKit::Image* lock = imageLocked.Get()) lock->SetColor(ink400);
    if (ZtText* locked = textLocked.Get()) locked->SetColor(ink400);
    if (ZtTextButton* purchase = btnPurchase.Get()) {
        purchase->SetBackgroundColor(Widgets::ToColor(theme.ButtonReward()));
        purchase->SetTextColor(ink400);
    }
    if (ZtTextButton* enter = btnEnter.Get()) {
        enter->SetTextByKey("common_btn_enter");
        enter->SetBackgroundColor(Widgets::ToColor(theme.ButtonAction()));
        enter->SetTextColor(white);
    }
    if (PageIndicator* dots = pageIndicator.Get()) {
        dots->activeItemColor = Packed(Colors::GetGeneralColor("primary_blue", "300"));
        dots->deactiveItemColor = Packed(Colors::GetGeneralColor("black_alpha", "100"));
        // New colour values do not reach dots that already exist until they are refreshed.
        dots->UpdateIndicators();
    }
    if (UserGemAmount* gems = userGemAmount.Get()) {
        gems->SetBackgroundColor(Colors::GetGeneralColor("black_alpha", "400"));
        gems->SetTextColor(Colors::GetGeneralColor("white_alpha", "900"), theme.TextError());
    }
    if (ZtTextButton* reconnect = btnReconnect.Get()) {
        reconnect->SetTextByKey("commom_offline_mode");
        reconnect->SetBackgroundColor(General("secondary_gray", "200"));
        reconnect->SetButtonColor(gray800);
        reconnect->SetTextColor(gray800);
    }
    for (auto [text, key] : {std::pair{synchronizingText.Get(), "settings_syncing"},
                             std::pair{synchronizeFinishText.Get(), "sync_success"}}) {
        if (!text) continue;
        text->SetTextByKey(key);
        text->SetColor(gray800);
    }
    for (UiKit::Image* image : {synchronizingImage.Get(), synchronizeFinishTickBackground.Get()})
        if (image) image->SetColor(gray800);
    if (UiKit::Image* background = imgBackground.Get()) background->SetColor(white);
    UpdateLockedOrder();
}

// Puts lock icon and label in reading order. The order found on the first run is remembered as the
// left-to-right one: with the icon first, a right-to-left language puts the label first, and a
// second run finds that done and changes nothing.
void IslandSelectUIView::UpdateLockedOrder() {
    UiKit::Image* icon = imageLocked.Get();
    ZtText* label = textLocked.Get();
    if (!icon || !label) return;
    Engine::Transform& a = icon->gameObject().transform();
    Engine::Transform& b = label->gameObject().transform();
    // Sibling indexes can be compared only under one parent.
    if (a.parent() != b.parent()) return;
    const bool iconFirstNow = a.GetSiblingIndex() < b.GetSiblingIndex();
    if (!_lockedIconFirst) _lockedIconFirst = iconFirstNow;
    bool rtl = false;
    // If the language cannot be read, the order stays left to right.
    try {
        if (auto* model = viewModel()) rtl = model->IsRTLLanguage();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandSelectUIView] language");
    }
    // The mirrored order follows the direction, however often this runs.
    const bool iconFirst = rtl ? !*_lockedIconFirst : *_lockedIconFirst;
    if (iconFirst == iconFirstNow) return;
    // Both indexes are read before the first move, because moving one sibling can shift the other.
    const int ia = a.GetSiblingIndex();
    const int ib = b.GetSiblingIndex();
    a.SetSiblingIndex(ib);
    b.SetSiblingIndex(ia);
}

// Returns false when the page is in no navigation stack or the stack does not pop.
bool IslandSelectUIView::PopSelf() {
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    return stack && stack->Pop();
}

// Losing the network hides enter and purchase until a later sync; other errors leave the buttons
// as they are.
void IslandSelectUIView::OnNetworkError(const Rx::Error& error) {
    if (!IsNetworkUnavailable(error)) return;
    _isSynchronizeAnimFinish = false;
    UpdateIslandInfo(_currentSelectIndex);
}

void IslandSelectUIView::OnCloseClicked() { CloseAsync(); }

// Leaves the page only if the current island is unlocked. For a locked one the message is shown
// and the page stays, with its info refreshed.
Async::Task<> IslandSelectUIView::CloseAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model) co_return;
    // Copied up front, since a reload during the waits may set another current island.
    const int islandId = _currentIslandId;
    bool unlocked = co_await Rx::ToTask(model->CheckIfIslandIsUnlocked(islandId).First());
    co_await MainThread::WhenEnded(model->ShowLockedMessageInStageIfNeeded(unlocked));
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (!unlocked) {
        UpdateIslandInfo(_currentSelectIndex);
        co_return;
    }
    PopSelf();
    model->PlaySyncIslandAnim(islandId);
}

void IslandSelectUIView::OnEnterClicked() {
    if (_entering) return;
    EnterAsync();
}

// Checks that the selected island is unlocked, syncs it, and only then leaves the page and loads
// it. Any failure keeps the page open.
Async::Task<> IslandSelectUIView::EnterAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model || _selectedIndex < 0 || size_t(_selectedIndex) >= _items.size()) co_return;
    _entering = true;
    // The strip is held still so that the picture on show remains the island being entered.
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(false);
    const int islandId = _items[size_t(_selectedIndex)].islandId;
    std::exception_ptr error;
    bool entered = false;
    try {
        bool unlocked = co_await Rx::ToTask(model->CheckIfIslandIsUnlocked(islandId).First());
        co_await MainThread::WhenEnded(model->ShowLockedMessageInStageIfNeeded(unlocked));
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
        if (!unlocked) {
            // The island turned out to be locked, so the info is redone to match.
            UpdateIslandInfo(_selectedIndex);
        } else {
            co_await MainThread::WhenEnded(model->SyncIslandStatus(islandId));
            entered = true;
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (entered) {
        // The change is announced while the page is still open; the load comes last, after the
        // page has been popped.
        model->PublishIslandWillChangeEvent();
        PopSelf();
        model->LoadIsland(islandId);
    }
    if (error) {
        OnNetworkError(error);
        model->CreateHandleAPIErrorObservable(error, true);
    }
    // Reached on success, refusal and error alike, so a page that stays open gets its strip back.
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
    _entering = false;
}

void IslandSelectUIView::OnPurchaseClicked() {
    // One purchase at a time: a second confirm must not send a second order.
    if (_purchasing) return;
    PurchaseAsync();
}

// Asks for confirmation, orders the island, announces the change, closes the page and loads the
// island after two syncs. A declined dialog ends it with nothing ordered.
Async::Task<> IslandSelectUIView::PurchaseAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model || _selectedIndex < 0 || size_t(_selectedIndex) >= _items.size()) co_return;
    if (!IsOnSale(_items[size_t(_selectedIndex)])) co_return;
    _purchasing = true;
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(false);
    // A copy, not a reference: Init may replace _items during the waits, and the order must go out
    // for the island and price the user confirmed.
    const IslandPreviewItemData item = _items[size_t(_selectedIndex)];
    Events::AnalyticsEventExtension::Log(
        "component_action", {{"type", "btn"},
                             {"user_action", "click"},
                             {"app_action", "island_build_" + std::to_string(item.islandId)},
                             {"location", "total_island"}});
    std::exception_ptr error;
    bool announced = false;
    try {
        bool confirmed = co_await Rx::ToTask(model->ShowConfirmPurchaseDialog(item.price).First());
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
        // The strip may move again once the dialog is answered; the rest works on the copied item,
        // so a new selection does not change the order.
        if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
        if (confirmed) {
            co_await MainThread::WhenEnded(
                model->PurchaseIsland(item.islandId, item.productId, item.price));
            co_await MainThread::Switch();
            if (!self.IsAlive()) co_return;
            // Announced only after the order has gone through, so a refused purchase starts no
            // island change.
            model->PublishIslandWillChangeEvent();
            announced = true;
            // The delay runs on unscaled time, so a paused or slowed game does not hold the page
            // open.
            co_await MainThread::WhenEnded(
                Rx::Timer(kPopDelaySeconds, Rx::Scheduler::MainThreadIgnoreTimeScale()));
            if (!self.IsAlive()) co_return;
            PopSelf();
            // The load waits for both syncs. If one fails, the page is already closed and the
            // error path below ends the announced change.
            co_await MainThread::WhenEnded(model->SyncUserStatus());
            co_await MainThread::WhenEnded(model->SyncIslandStatus(item.islandId));
            co_await MainThread::Switch();
            if (!self.IsAlive()) co_return;
            model->LoadIsland(item.islandId);
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (error) {
        // The overlay opened on the announcement closes again: no island loads.
        if (announced) model->PublishIslandDidChangeEvent();
        OnNetworkError(error);
        Engine::Log::Warning("Purchase failed :\n" + Engine::Log::Describe(error));
        model->CreateHandleAPIErrorObservable(error, true);
        // Needed when the dialog itself failed, since the strip was then never switched back on
        // above.
        if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
    }
    // Cleared after success, refusal and failure, so the next tap can start a new purchase.
    _purchasing = false;
}

}  // namespace Mirelo::IslandScene
