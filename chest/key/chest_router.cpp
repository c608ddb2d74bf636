/*
 * Connects the key screen's view and view model to the router's life cycle. BeforeAttach turns an
 * open-button click or a backdrop tap into Dismiss, which sends a leave reason through the view
 * model. Execute places the view, starts its opening and returns the first such reason, and
 * DelayedDetachEvent then plays the closing animation. The scene context supplies the container,
 * the backdrop's view model and the music player.
 */
#include "chest/key/chest_router.h"

#include "chest/music/chest_music_player.h"
#include "chest/scene/chest_common_ui_view_model.h"
#include "chest/scene/chest_router_context_of.h"
#include "chest/scene/chest_scene_router_context.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"

namespace Mirelo::ChestScene {

ChestRouter::ChestRouter(bool shouldSyncChestStatue,
                         std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PageEventTrackingRouter(context), _chestContext(ChestContextOf(context)) {
    // Must be set before Execute opens the view, because opening starts a sync that reads this
    // flag.
    GetViewModel()->SetShouldSyncChestStatus(shouldSyncChestStatue);
}

std::shared_ptr<ChestUIViewModel> ChestRouter::CreateViewModel() {
    return std::make_shared<ChestUIViewModel>(_chestContext->container());
}

void ChestRouter::Dismiss(LeaveReason leaveReason) {
    GetViewModel()->LaunchDismissEvent(leaveReason);
}

void ChestRouter::BeforeAttach() {
    PageEventTrackingRouter::BeforeAttach();
    // The handlers hold a weak pointer so that a subscription does not keep the router alive.
    // shared_from_this needs the router to be owned by a shared_ptr already.
    std::weak_ptr<ChestRouter> weak = std::static_pointer_cast<ChestRouter>(shared_from_this());
    compositeDisposable().Add(
        GetViewModel()->OnClickOpenChestEvent().ObserveOnMainThread().Subscribe([weak](Rx::Unit) {
            if (auto self = weak.lock()) self->Dismiss(LeaveReason::OnClickOpenChest);
        }));
    std::shared_ptr<ChestCommonUIViewModel> common = _chestContext->chestCommonUIViewModel();
    Engine::GameObject* viewObject = GetViewObject();
    // Without a backdrop model or a view object just the backdrop tap stays unwired; the open
    // button is connected above.
    if (!common || !viewObject) return;
    Rx::AddTo(common->OnClickDimEvent().ObserveOnMainThread().Subscribe([weak](Rx::Unit) {
        if (auto self = weak.lock()) self->Dismiss(LeaveReason::OnClickDim);
    }),
              *viewObject);
}

Rx::Observable<ChestRouter::LeaveReason> ChestRouter::Execute() {
    ChestUIView* view = GetView().Get();
    if (view) {
        view->transform().SetLocalPosition({0, 0, 0});
        // Handed over before Open, which resets the player's purpose.
        view->chestMusicPlayer = _chestContext->chestMusicPlayer();
        compositeDisposable().Add(view->Open(true).Subscribe());
    }
    // Take(1) ends the stream at the first reason, so a second tap cannot yield another result.
    return GetViewModel()->DismissEvent().Take(1);
}

Rx::Observable<Rx::Unit> ChestRouter::DelayedDetachEvent() {
    Engine::Ref<ChestUIView> view = _view;
    return Rx::Return(Rx::Unit{})
        .ObserveOnMainThread()
        .SelectMany([view](Rx::Unit) {
            // If the view is already gone there is nothing to animate, and the fallback below
            // still emits, so the detach is not left waiting.
            if (ChestUIView* v = view.Get()) return v->Close(true).AsUnitObservable();
            return Rx::Return(Rx::Unit{});
        })
        .Take(1);
}

}  // namespace Mirelo::ChestScene
