/*
 * Finds the current island's inhabitants that still need introducing, and marks one as seen on the
 * server and then in the island's record. The public methods check their input and fix the island
 * id at the call, then hand ids to coroutines that do the waiting. The server step retries and
 * keeps its error to itself, so the local step runs whatever the answer was. Both ways of marking
 * end in MarkLocallyAsync, which chooses the record by island id, so a change of island during the
 * request cannot put the mark on the wrong one.
 */
#include "island/services/inhabitant_manager.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/island/island_manager.h"
#include "core/state/main_thread.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "platform/async/task.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[InhabitantManager :] ";

// The island the current record (or, without one, the loaded content) is of;
// 0 when neither is there.
int CurrentIslandIdOf(IslandManager& islands) {
    if (auto record = islands.IslandStatus().Value()) return record->islandId;
    if (auto island = islands.CurrentIsland().Value()) return island->id;
    return 0;
}

// The local step comes in as a function so that nothing of it starts before the attempts are over.
// `api` is held by reference and the function captures the manager, so both must outlive the task.
Async::Task<> MarkAsSeenAsync(Utility::APIProvider& api, int islandId, int inhabitantId,
                              std::function<Rx::Observable<Rx::Unit>()> markLocally) {
    std::exception_ptr error;
    for (int attempt = 1; attempt <= InhabitantManager::kMarkAsSeenAttempts; ++attempt) {
        // Cleared on each round, so a success after a failure leaves no error behind: fail, fail,
        // success logs nothing. After three failures only the last error is logged.
        error = nullptr;
        try {
            co_await MainThread::WhenEnded(
                api.Request(Utility::Endpoints::MarkInhabitantAsSeenEndpoint(inhabitantId)));
        } catch (...) {
            // The error is kept for later because a coroutine may not co_await inside a catch
            // handler.
            error = std::current_exception();
        }
        if (!error) break;
    }
    // The local step reads the island manager's state, which belongs to the main thread, so the
    // switch comes first on the success and the failure path alike.
    co_await MainThread::Switch();
    if (error)
        Engine::Log::Exception(error, std::string(kPrefix) + "mark inhabitant " +
                                          std::to_string(inhabitantId) + " of island " +
                                          std::to_string(islandId) + " as seen");
    // A failed request has been logged and is not rethrown, but an error from this step is not
    // caught and ends the task with it.
    co_await MainThread::WhenEnded(markLocally());
}

Async::Task<> MarkLocallyAsync(IslandManager& islands, int islandId, int inhabitantId) {
    co_await MainThread::Switch();
    std::shared_ptr<SaveSystem::IslandSaveData> record;
    if (auto current = islands.IslandStatus().Value(); current && current->islandId == islandId) {
        // Works on a copy, because the current record is shared with its readers. They keep an
        // unchanged record until Update publishes the new one.
        record = std::make_shared<SaveSystem::IslandSaveData>(*current);
    } else {
        // The island changed meanwhile: the mark belongs to the island it was made for.
        record = co_await Rx::ToTask(islands.GetIslandStatusById(islandId));
        co_await MainThread::Switch();
        // With nothing saved for that island, a new record is started that holds just this mark.
        // The id is then set in either case, so Update stores it under the island the mark was
        // made for.
        if (!record) record = std::make_shared<SaveSystem::IslandSaveData>(islandId);
        record->islandId = islandId;
    }
    // An inhabitant already viewed is not added again, but Update still runs, so a repeated mark
    // completes like the first.
    if (!record->IsInhabitantViewed(inhabitantId)) record->MarkInhabitantAsViewed(inhabitantId);
    co_await MainThread::WhenEnded(islands.Update(record));
}

}  // namespace

InhabitantManager::InhabitantManager(DIContainer& container)
    : _lazyIslandManager(container), _lazyAPIProvider(container) {}

// Walks the content rather than the record, which gives the result its order. The record is not
// compared with the loaded island, so the caller must pass the one that belongs to it.
std::vector<std::shared_ptr<Data::InhabitantData>> InhabitantManager::CheckNewInhabitants(
    const SaveSystem::IslandSaveData* saveData) {
    std::vector<std::shared_ptr<Data::InhabitantData>> found;
    auto island = _lazyIslandManager->CurrentIsland().Value();
    if (!island || !saveData) return found;
    for (const auto& inhabitant : island->inhabitants) {
        if (inhabitant && saveData->IsInhabitantUnlocked(inhabitant->id) &&
            !saveData->IsInhabitantViewed(inhabitant->id) && inhabitant->shouldShowNewResidentUI)
            found.push_back(inhabitant);
    }
    return found;
}

Rx::Observable<Rx::Unit> InhabitantManager::MarkInhabitantAsSeen(
    std::shared_ptr<Data::InhabitantData> inhabitant) {
    // Bad input is reported through the observable, so callers have one place to handle errors.
    if (!inhabitant)
        return Rx::Throw<Rx::Unit>(
            std::invalid_argument(std::string(kPrefix) + "no inhabitant to mark as seen"));
    IslandManager& islands = *_lazyIslandManager;
    const int islandId = CurrentIslandIdOf(islands);
    if (islandId == 0)
        return Rx::Throw<Rx::Unit>(
            std::logic_error(std::string(kPrefix) + "no island is loaded to mark inhabitants on"));
    const int inhabitantId = inhabitant->id;
    return Rx::FromTask(MarkAsSeenAsync(
        *_lazyAPIProvider, islandId, inhabitantId,
        [this, islandId, inhabitantId] { return MarkLocally(islandId, inhabitantId); }));
}

Rx::Observable<Rx::Unit> InhabitantManager::MarkInhabitantAsSeenLocally(
    std::shared_ptr<Data::InhabitantData> inhabitant) {
    if (!inhabitant)
        return Rx::Throw<Rx::Unit>(
            std::invalid_argument(std::string(kPrefix) + "no inhabitant to mark as seen"));
    const int islandId = CurrentIslandIdOf(*_lazyIslandManager);
    if (islandId == 0)
        return Rx::Throw<Rx::Unit>(
            std::logic_error(std::string(kPrefix) + "no island is loaded to mark inhabitants on"));
    return MarkLocally(islandId, inhabitant->id);
}

// Shared by both public marks. The island id is passed in rather than read here, since after a
// slow request another island may be current.
Rx::Observable<Rx::Unit> InhabitantManager::MarkLocally(int islandId, int inhabitantId) {
    return Rx::FromTask(MarkLocallyAsync(*_lazyIslandManager, islandId, inhabitantId));
}

}  // namespace Mirelo::IslandScene
