// NewInhabitantUIViewModel: the logic of the new-resident pop-up. Each run
// asks InhabitantManager which inhabitants of the current island have just
// moved in and want announcing, queues one card per inhabitant and hands
// them out one at a time; every card handed out is marked as seen (on the
// server and in the island record), so an inhabitant is announced once, also
// across restarts. The caller of a run hears once when its last card has
// been closed (at once when there was none).
//
// The share picture is the PNG share file, titled with the current island's
// name. Main thread.
#pragma once

#include <deque>
#include <memory>

#include "foundation/data/inhabitant_data.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/views/i_review_window_presentable.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

// One card of the pop-up: the inhabitant, its island and its avatar.
struct NewInhabitantCard {
    std::shared_ptr<Data::InhabitantData> inhabitant;
    int islandId = 0;
    bool isUnlocked = true;
    std::shared_ptr<Gfx::Sprite> avatar;
};

class NewInhabitantUIViewModel : public Utility::UIDevelopmentShareViewModel,
                                 public Utility::IReviewWindowPresentable {
  public:
    using Card = std::shared_ptr<const NewInhabitantCard>;
    // The stores the review prompt may show on: every one.
    static constexpr auto kReviewStores = static_cast<Bridge::Client::StoreType>(7);

    using UIDevelopmentShareViewModel::UIDevelopmentShareViewModel;

    void OnDestroy() override;

    // Starts a run over the current island record. The stream emits once
    // when the run is over: at once when nobody is new (the review prompt
    // is offered then), else when the last card has been closed; it
    // completes when the next run starts.
    Rx::Observable<Rx::Unit> TryShowNewInhabitants();
    // Hands out the next card (true), or ends the run (false).
    bool ShowNextInhabitant();
    void RleaseData();

    bool IsPresenting() const { return _isPresenting; }
    Rx::Observable<Card> NewInhabitantWillShow() const { return _newInhabitantWillShowSubject; }
    Rx::Observable<Rx::Unit> AllInhabitantDidShow() const { return _allInhabitantDidShowSubject; }
    size_t queuedCards() const { return _newInhabitantQueue.size(); }

    // On island 1, once two building levels are reached (three when one of
    // them is building 2's first), with no card waiting.
    bool CanScoreApp() override;
    void PresentReviewWindowIfNeeded();

    int CurrentIslandId() override;
    // The services of the screen, for its view.
    DIContainer& services() const { return container(); }

  private:
    std::deque<Card> _newInhabitantQueue;
    Rx::Subject<Card> _newInhabitantWillShowSubject;
    Rx::Subject<Rx::Unit> _allInhabitantDidShowSubject;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _tryShowNewInhabitantsSubject;
    bool _isPresenting = false;
    Rx::CompositeDisposable _subscriptions;
};

}  // namespace Mirelo::IslandScene
