// Utility::UIView<T>: the presentation half of a content-scene screen, a
// scene component beside its view model (a T, derived from UIViewModel, on
// the same object). It opens and closes through its root state component
// (uiRoot), is an element of the back-navigation stack, and rewrites its
// texts (UpdateUI) when the host changes the language while it is open.
//
// Open and Close only set uiRoot's state; showing and hiding objects is the
// work of uiRoot's animator delegate (DefaultAnimatorDelegate activates when
// a change starts and deactivates when Close completes), so the view counts
// as open exactly while its canvas's object is active in the hierarchy. The
// delegate must therefore (de)activate the canvas's object.
//
// Waking (Awake; a subclass that overrides it calls this one first): with
// closeOnAwake an open view is hidden at once; the view model is resolved;
// each language code the view model passes on is moved to the main thread
// and, while the view is open, runs UpdateUI. The code is replayed on
// subscription, so a view open after waking runs UpdateUI once. The
// subscription ends with the view's object.
//
// Canvas and view model are looked up on first use and cached; while none is
// found (or the cached one is destroyed) every use looks again. Main thread.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/uikit/canvas.h"
#include "ui/navigation/i_stack_element.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/ui_component.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::Utility {

template <class T>
class UIView : public Engine::Component, public virtual Navigation::IStackElement {
  public:
    // Scene settings.
    // Shows and hides the screen; optional.
    Engine::Ref<UIComponent> uiRoot;
    // Hide the screen without animation when it wakes.
    bool closeOnAwake = false;
    // The `animated` flags Open and Close give uiRoot.
    bool playOpenAnimation = true;
    bool playCloseAnimation = true;

    ~UIView() override = 0;

    // The first canvas on an active object among this object and its
    // descendants, depth first; null while there is none.
    UiKit::Canvas* canvas() {
        if (!_canvas.IsAlive()) _canvas = GetComponentInChildren<UiKit::Canvas>();
        return _canvas.Get();
    }
    // The T on this object; null while there is none.
    T* viewModel() {
        if (!_viewModel.IsAlive()) _viewModel = GetComponent<T>();
        return _viewModel.Get();
    }
    // The canvas exists and its object is active in the hierarchy.
    bool isViewOpened() {
        UiKit::Canvas* c = canvas();
        return c && c->gameObject().activeInHierarchy();
    }

    // UpdateUI, then uiRoot to Open (animated by playOpenAnimation).
    virtual void Open() {
        UpdateUI();
        if (UIComponent* root = uiRoot.Get())
            root->SetState(DefaultUIComponentState::Open, playOpenAnimation);
    }
    // uiRoot to Close (animated by playCloseAnimation).
    virtual void Close() {
        if (UIComponent* root = uiRoot.Get())
            root->SetState(DefaultUIComponentState::Close, playCloseAnimation);
    }
    // Deactivates the canvas's object: no animation, no state change. Without
    // a canvas, nothing.
    void CloseImmediately() {
        if (UiKit::Canvas* c = canvas()) c->gameObject().SetActive(false);
    }

    // IStackElement: any screen may be popped; gaining focus opens a closed
    // view; only being popped closes it (being covered does not).
    bool CanBePopped() override { return true; }
    void BecomeFocusedElement() override {
        if (!isViewOpened()) Open();
    }
    void ResignFocus(bool isPopped) override {
        if (isPopped && isViewOpened()) Close();
    }

    // Rewrites the screen's texts and content; nothing by default.
    virtual void UpdateUI() {}

    void Awake() override {
        if (closeOnAwake && isViewOpened()) CloseImmediately();
        T* model = viewModel();
        if (!model) {
            Engine::Log::Error("[UIView :] " + gameObject().name() + " has no view model");
            return;
        }
        try {
            _disposables.Add(model->SetLanguageCode().ObserveOnMainThread().Subscribe(
                [self = Engine::Ref<UIView>(this)](const std::string&) {
                    UIView* view = self.Get();
                    if (view && view->isViewOpened()) view->UpdateUI();
                }));
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   "[UIView :] " + gameObject().name() + " follows no language");
        }
    }
    void OnDestroy() override { _disposables.Dispose(); }

  protected:
    UIView() = default;

    // Ends with the view.
    Rx::CompositeDisposable _disposables;

  private:
    Engine::Ref<UiKit::Canvas> _canvas;
    Engine::Ref<T> _viewModel;
};

template <class T>
UIView<T>::~UIView() = default;

}  // namespace Mirelo::Utility
