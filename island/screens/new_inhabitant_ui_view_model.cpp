/*
 * Works as a pull-driven queue: TryShowNewInhabitants turns the manager's answer into cards and
 * pushes out the first, and each later ShowNextInhabitant call pushes one more, until a call on
 * the empty queue ends the run. Cards leave through a subject, so the view has to be subscribed
 * before a run starts. The review condition reads the same queue.
 */
#include "island/screens/new_inhabitant_ui_view_model.h"

#include <string>

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/island/zt_atlas.h"
#include "core/user/user_manager.h"
#include "island/services/inhabitant_manager.h"
#include "platform/engine/log.h"

namespace Mirelo::IslandScene {

void NewInhabitantUIViewModel::OnDestroy() {
    _subscriptions.Dispose();
    // Completes the last run's stream, so a caller still waiting for its end is released, though
    // without a value.
    if (_tryShowNewInhabitantsSubject) _tryShowNewInhabitantsSubject->OnCompleted();
}

int NewInhabitantUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

Rx::Observable<Rx::Unit> NewInhabitantUIViewModel::TryShowNewInhabitants() {
    _isPresenting = true;
    std::vector<std::shared_ptr<Data::InhabitantData>> inhabitants;
    std::shared_ptr<ZtAtlas> atlas;
    try {
        IslandManager& islands = *container().GetObject<IslandManager>();
        inhabitants = container().GetObject<InhabitantManager>()->CheckNewInhabitants(
            islands.IslandStatus().Value().get());
        atlas = islands.currentIslandZtAtlas();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[NewInhabitantUIViewModel :] new check");
        // A failure counts as nobody new, even when the list was already filled and only the atlas
        // lookup threw. No card is handed out, so none is marked as seen.
        inhabitants.clear();
    }
    if (inhabitants.empty()) {
        _isPresenting = false;
        PresentReviewWindowIfNeeded();
        return Rx::Return(Rx::unit);
    }

    // Each run has its own subject; listeners of the previous run are completed and don't hear
    // this one end.
    if (_tryShowNewInhabitantsSubject) _tryShowNewInhabitantsSubject->OnCompleted();
    _tryShowNewInhabitantsSubject = std::make_shared<Rx::Subject<Rx::Unit>>();
    const int islandId = CurrentIslandId();
    _newInhabitantQueue.clear();
    for (const auto& inhabitant : inhabitants) {
        if (!inhabitant) continue;
        auto card = std::make_shared<NewInhabitantCard>();
        card->inhabitant = inhabitant;
        card->islandId = islandId;
        card->isUnlocked = true;
        // Id 4 gives "characters_avatar_4". Without an atlas the card is still queued, with a null
        // avatar.
        if (atlas) card->avatar = atlas->GetSprite("characters_avatar_" + std::to_string(inhabitant->id));
        _newInhabitantQueue.push_back(std::move(card));
    }
    // Handed out before the first card, so a caller that subscribes now
    // hears the end of this run.
    Rx::Observable<Rx::Unit> run = _tryShowNewInhabitantsSubject->AsObservable();
    ShowNextInhabitant();
    return run;
}

bool NewInhabitantUIViewModel::ShowNextInhabitant() {
    // The run ends one call after the last card: with two cards the first two calls return true
    // and the third false. IsPresenting is still true while both signals go out.
    if (_newInhabitantQueue.empty()) {
        if (_tryShowNewInhabitantsSubject) _tryShowNewInhabitantsSubject->OnNext(Rx::unit);
        _allInhabitantDidShowSubject.OnNext(Rx::unit);
        RleaseData();
        _isPresenting = false;
        return false;
    }
    // Popped before it is handed out, so the queue counts only waiting cards.
    Card card = _newInhabitantQueue.front();
    _newInhabitantQueue.pop_front();
    _newInhabitantWillShowSubject.OnNext(card);
    try {
        // The card is already out, so a failed mark is only logged and doesn't hold up the next
        // one.
        _subscriptions.Add(container()
                               .GetObject<InhabitantManager>()
                               ->MarkInhabitantAsSeen(card->inhabitant)
                               .Take(1)
                               .Subscribe([](const Rx::Unit&) {},
                                          [](const Rx::Error& error) {
                                              Engine::Log::Exception(
                                                  error, "[NewInhabitantUIViewModel :] seen mark");
                                          }));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[NewInhabitantUIViewModel :] seen mark");
    }
    return true;
}

void NewInhabitantUIViewModel::RleaseData() { _newInhabitantQueue.clear(); }

bool NewInhabitantUIViewModel::CanScoreApp() {
    if (!_newInhabitantQueue.empty()) return false;
    IslandManager& islands = *container().GetObject<IslandManager>();
    const auto island = islands.CurrentIsland().Value();
    if (!island || island->id != 1) return false;
    const int sum = islands.SumOfCurrentBuildingLevel();
    const bool secondBuildingBuilt = islands.IsBuildingProgressContainsBuildingAtLevel(2, 1);
    // Levels 2 and 0 sum to 2 without building 2 and pass; 2 and 1 sum to 3 with it and pass; 1
    // and 1 fail. A sum of 4 fits neither half.
    return (sum == 2 && !secondBuildingBuilt) || (sum == 3 && secondBuildingBuilt);
}

void NewInhabitantUIViewModel::PresentReviewWindowIfNeeded() {
    // An exception is kept here because the empty run calls this before it returns the caller's
    // signal.
    try {
        Utility::IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
            *this, kReviewStores, &container());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[NewInhabitantUIViewModel :] review");
    }
}

}  // namespace Mirelo::IslandScene
