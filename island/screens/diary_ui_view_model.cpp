/*
 * Builds the diary's data set from the current record and marks its unseen pages in the
 * background. Init publishes what CreateDiaryCardDataSet returns, and that method also subscribes
 * to the marking, which _marking holds until OnDestroy. The marking runs as a task: page requests
 * first, then an island sync, and a local save if either of them throws.
 */
#include "island/screens/diary_ui_view_model.h"

#include <exception>
#include <string>

#include "core/container/di_container.h"
#include "core/state/main_thread.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "platform/async/task.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[DiaryUIViewModel :] ";

// The pages go to the record of `islandId`: the current one while it still
// is that island, else the saved one, so a switch meanwhile marks nothing on
// the other island.
Async::Task<> MarkLocallyAsync(IslandManager& islands, int islandId, std::vector<int> pageIds) {
    co_await MainThread::Switch();
    std::shared_ptr<SaveSystem::IslandSaveData> record;
    if (auto current = islands.IslandStatus().Value(); current && current->islandId == islandId) {
        // The current record is shared with its other readers, so the marks go on a copy, which
        // reaches them through Update.
        record = std::make_shared<SaveSystem::IslandSaveData>(*current);
    } else {
        record = co_await Rx::ToTask(islands.GetIslandStatusById(islandId));
        // The awaited load may resume on another thread, so the work returns to the main thread
        // before going on. An island without a saved record gets a new one.
        co_await MainThread::Switch();
        if (!record) record = std::make_shared<SaveSystem::IslandSaveData>(islandId);
        record->islandId = islandId;
    }
    for (int id : pageIds)
        if (!record->IsDiaryPageSeen(id)) record->MarkDiaryPageAsSeen(id);
    co_await MainThread::WhenEnded(islands.Update(record));
}

// The lists are taken by value because the coroutine outlives the call that starts it. The two
// managers are references and must live until it ends.
Async::Task<> MarkPagesAsync(std::vector<Rx::Observable<Rx::Unit>> requests, SyncManager& sync,
                             IslandManager& islands, int islandId, std::vector<int> pageIds) {
    std::exception_ptr error;
    try {
        // One failure counts for the whole batch: if the second of three requests fails, all three
        // pages are marked locally. A failed sync has the same effect.
        co_await MainThread::WhenEnded(Rx::Zip(std::move(requests)));
        co_await MainThread::WhenEnded(sync.SyncIslandStatus(islandId));
    } catch (...) {
        // C++ does not allow co_await inside a catch block, so the error is stored and the
        // fallback runs after it.
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!error) co_return;
    Engine::Log::Exception(error, std::string(kPrefix) + "diary pages of island " +
                                      std::to_string(islandId) + " kept as seen locally");
    co_await MarkLocallyAsync(islands, islandId, std::move(pageIds));
}

}  // namespace

Rx::ReadOnlyReactiveProperty<IslandManager::Record> DiaryUIViewModel::IslandStatus() {
    return container().GetObject<IslandManager>()->IslandStatus();
}

int DiaryUIViewModel::IslandId() { return container().GetObject<UserManager>()->CurrentIslandId(); }

void DiaryUIViewModel::Init(const std::vector<SaveSystem::Diary>&) {
    IslandManager& islands = *container().GetObject<IslandManager>();
    IslandManager::Record record = islands.IslandStatus().Value();
    std::shared_ptr<ZtAtlas> atlas = islands.currentIslandZtAtlas();
    _diaryListDataSet.SetValue(CreateDiaryCardDataSet(record.get(), atlas.get()));
}

DiaryUIViewModel::DataSetRef DiaryUIViewModel::CreateDiaryCardDataSet(
    const SaveSystem::IslandSaveData* record, const ZtAtlas* atlas) {
    // Built before any marking starts, so the data set sees the record with its pages still
    // unseen.
    auto dataSet = std::make_shared<const IslandScene::DiaryListDataSet>(record, atlas);
    if (!record) return dataSet;
    std::vector<int> unseen;
    for (const SaveSystem::Diary& diary : record->diaries)
        for (const SaveSystem::DiaryPage& page : diary.unlockedDiaryPages)
            if (!record->IsDiaryPageSeen(page.gid)) unseen.push_back(page.gid);
    // With nothing unseen, neither a request nor a sync is started. With pages 11 and 12 unlocked
    // and 12 seen, only 11 is sent.
    if (!unseen.empty())
        _marking.Add(MarkDiaryPagesAsSeen(unseen).ObserveOnMainThread().Subscribe(
            [](const Rx::Unit&) {},
            [](const Rx::Error& error) { Engine::Log::Exception(error, kPrefix); }));
    return dataSet;
}

Rx::Observable<Rx::Unit> DiaryUIViewModel::MarkDiaryPagesAsSeen(const std::vector<int>& pageIds) {
    // Read once, before the task starts, so the sync and the fallback keep to this island even if
    // the player switches while requests are running.
    const int islandId = IslandId();
    std::vector<Rx::Observable<Rx::Unit>> requests;
    for (int id : pageIds) {
        Engine::Log::Info(std::string(kPrefix) + "mark diary page " + std::to_string(id) +
                          " as seen");
        requests.push_back(MarkDiaryPageAsSeen(id));
    }
    DIContainer& c = container();
    return Rx::FromTask(MarkPagesAsync(std::move(requests), *c.GetObject<SyncManager>(),
                                       *c.GetObject<IslandManager>(), islandId, pageIds));
}

Rx::Observable<Rx::Unit> DiaryUIViewModel::MarkDiaryPageAsSeen(int pageId) {
    return container()
        .GetObject<Utility::APIProvider>()
        ->Request(Utility::Endpoints::MarkDiaryPageAsSeenEndpoint(pageId))
        .AsUnitObservable();
}

}  // namespace Mirelo::IslandScene
