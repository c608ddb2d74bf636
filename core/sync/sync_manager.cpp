/*
 * Brings server state into the local stores for constants, user, islands and gem products. The
 * entry points wrap coroutines in observables; a sync requests its data, builds a save record from
 * the answers, moves to the main thread and waits there for the store's Update to end. When a sync
 * fails and need not rethrow, the store's Init loads the local record in its place. The island
 * sync reads the unlocked islands from the user store, so the user has to be synced first.
 * SyncNativeData stands apart: it asks the host to sync its own data and touches no store.
 */
#include "core/sync/sync_manager.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/state/main_thread.h"
#include "core/user/user_manager.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/utility/async_request.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::IslandSaveData;
using SaveSystem::UserSaveData;
using Utility::TimeStampUtil;
namespace Endpoints = Utility::Endpoints;
namespace Models = Utility::Endpoints::Models;

namespace {

// A plain char pointer, so wrap one side in std::string when joining it with a literal; two char
// pointers cannot be added.
constexpr const char* kPrefix = "[SyncManager :] ";

// Turns a missing bridge holder into a null host, which Required then reports as an error.
Bridge::Host::IHost* HostOf(DIContainer& container) {
    Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>();
    return holder ? &holder->GetHost() : nullptr;
}

// Looks the dependency up at the moment of use. A missing one throws std::logic_error naming it,
// such as "SyncManager: no UserManager". Where the call stands in a sync's try block, this is
// handled like a failed request.
template <class T>
T& Required(Lazy<T>& lazy, const char* what) {
    T* value = lazy.Value();
    if (!value) throw std::logic_error(std::string("SyncManager: no ") + what);
    return *value;
}

// The first value of a call, started now.
template <class T>
Async::Task<T> Start(const Rx::Observable<T>& call) {
    return Rx::ToTask(call);
}

// Completes when every stream has ended; fails with the first error.
Async::Task<> WhenAllEnded(std::vector<Rx::Observable<Rx::Unit>> streams) {
    // Reached with an empty list when the user has no unlocked islands; there is nothing to wait
    // for.
    if (streams.empty()) return Async::Task<>::CompletedTask();
    return MainThread::WhenEnded(Rx::Merge(std::move(streams)));
}

}  // namespace

// The host lambda keeps a reference to the container, so the container must outlive this object.
SyncManager::SyncManager(Utility::APIProvider& apiProvider, DIContainer& container)
    : _apiProvider(apiProvider),
      _lazyAsyncRequestManager(container),
      _lazyUserManager(container),
      _lazyEventStore(container),
      _lazyIslandManager(container),
      _lazyIHost([&container] { return HostOf(container); }),
      _lazyGemProductManager(container),
      _lazyGameConstantsManager(container) {}

// The coroutine is created by this call and not by a subscription, so each call is one run,
// however many subscribe to its result. This holds for the other entry points below too.
Rx::Observable<Rx::Unit> SyncManager::InitAll() {
    return Rx::FromTask(InitAllAsync());
}

Rx::Observable<Rx::Unit> SyncManager::SyncAll() {
    return Rx::FromTask(SyncAllAsync());
}

Rx::Observable<Rx::Unit> SyncManager::SyncGameConstants() {
    return Rx::FromTask(SyncGameConstantsAsync());
}

Rx::Observable<Rx::Unit> SyncManager::SyncUserStatus(int64_t userId, bool isRethrow,
                                                     std::optional<Config> config) {
    return Rx::FromTask(SyncUserStatusAsync(userId, isRethrow, config));
}

Rx::Observable<Rx::Unit> SyncManager::SyncAllIslandStatus() {
    return Rx::FromTask(SyncAllIslandStatusAsync());
}

Rx::Observable<Rx::Unit> SyncManager::SyncIslandStatus(int islandId) {
    return Rx::FromTask(SyncIslandStatusAsync(islandId));
}

Rx::Observable<Rx::Unit> SyncManager::SyncGemProducts(std::optional<Config> config,
                                                      bool isRethrow) {
    return Rx::FromTask(SyncGemProductsAsync(config, isRethrow));
}

Rx::Observable<Rx::Unit> SyncManager::ClearAllSyncedData() {
    return Rx::FromTask(ClearAllSyncedDataAsync());
}

Rx::Observable<bool> SyncManager::SyncNativeData(bool isForeground, bool isRethrowException,
                                                 float timeout, int retryCount) {
    return Rx::FromTask(SyncNativeDataAsync(isForeground, isRethrowException, timeout, retryCount));
}

// ---- local loads

Async::Task<> SyncManager::InitAllAsync() {
    // On the main thread each load reads its file at the call, so the user
    // load already charges with the constants just read.
    co_await MainThread::Switch();
    std::vector<Rx::Observable<Rx::Unit>> loads;
    loads.push_back(Required(_lazyGameConstantsManager, "GameConstantsManager").Init());
    loads.push_back(Required(_lazyUserManager, "UserManager").Init());
    loads.push_back(Required(_lazyIslandManager, "IslandManager").InitIslandStatus());
    loads.push_back(Required(_lazyGemProductManager, "GemProductManager").Init());
    // A failed load fails InitAll itself. There is no fallback as in the syncs, because these
    // loads are what the syncs fall back to.
    co_await WhenAllEnded(std::move(loads));
}

// ---- full sync

Async::Task<> SyncManager::SyncAllAsync() {
    // A failed constants request does not stop the chain, since this step falls back to the local
    // constants by itself. It comes before the user step so that the user store works with the
    // newest constants.
    co_await SyncGameConstantsAsync();
    co_await MainThread::Switch();
    // C++ does not allow co_await inside a catch handler. The handler therefore only keeps the
    // exception, and the awaits of the fallback follow after the block. The other syncs are built
    // the same way.
    std::exception_ptr noUser;
    int64_t userId = 0;
    try {
        userId = Required(_lazyIHost, "host").GetUserId();
    } catch (...) {
        noUser = std::current_exception();
    }
    if (noUser) {
        // Without a user id there is nothing to ask the server for; the
        // store keeps its local record, as after a failed user sync.
        Engine::Log::Exception(noUser, kPrefix + std::string("no user id for the user sync"));
        co_await MainThread::WhenEnded(Required(_lazyUserManager, "UserManager").Init());
    } else {
        // With isRethrow false a failed user sync ends in the local record instead of an error, so
        // the islands and prices below still get their turn.
        co_await SyncUserStatusAsync(userId, false, std::nullopt);
    }
    std::vector<Rx::Observable<Rx::Unit>> together;
    // Must come after the user step, because the list of islands to sync is read from the user
    // store. Prices do not depend on the islands, so the two run side by side.
    together.push_back(SyncAllIslandStatus());
    together.push_back(SyncGemProducts(std::nullopt, false));
    co_await WhenAllEnded(std::move(together));
}

// ---- constants

Async::Task<> SyncManager::SyncGameConstantsAsync() {
    std::exception_ptr error;
    try {
        Models::GameConstants constants =
            co_await Start(_apiProvider.Request(Endpoints::GetGameConstantsEndpoint()));
        co_await MainThread::Switch();
        // The update is inside the try block as well, so a store that fails to take the record is
        // handled like a failed request.
        co_await MainThread::WhenEnded(
            Required(_lazyGameConstantsManager, "GameConstantsManager")
                .Update(SaveSystem::GameConstantsSaveData(constants.water_energy_per_key,
                                                          constants.chest_with_key_interval)));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Engine::Log::Exception(error, kPrefix + std::string("game constants sync failed"));
        // The failure may have struck before the switch above, on any thread, so the move is made
        // again. It completes at once if already there.
        co_await MainThread::Switch();
        // Outside the try block: if the local load fails too, that error reaches the caller, and
        // SyncAllAsync stops there.
        co_await MainThread::WhenEnded(
            Required(_lazyGameConstantsManager, "GameConstantsManager").Init());
    }
}

// ---- user

Rx::Observable<std::vector<int>> SyncManager::RequestIdList(
    const Utility::APIProvider::IEndpoint<>& endpoint, std::optional<Config> config) {
    // Copied because the lambda runs when the answer arrives, by which time the endpoint, a
    // temporary in FetchUserStatus, is gone.
    std::string uri = endpoint.uri();
    return _apiProvider.Request(endpoint, config)
        .Select([uri](const std::optional<std::string>& body) {
            // Tells three cases apart: a body of [3,5] gives those two ids, a body that yields no
            // list (or no body at all) gives an empty list and a warning, and text that cannot be
            // read as a list throws.
            std::optional<std::vector<int>> list;
            try {
                if (body) list = Json::FromJsonOrNull<std::vector<int>>(*body);
            } catch (...) {
                // Keeps the parse error inside the provider's own error type, together with the
                // uri it came from.
                throw Utility::APIProvider::UnproccessableResponseBody(uri,
                                                                       std::current_exception());
            }
            if (!list) {
                Engine::Log::Warning(kPrefix + std::string("the answer of ") + uri +
                                     " has no list; read as empty");
                return std::vector<int>();
            }
            return std::move(*list);
        });
}

// Builds a whole new record from seven answers. If one request fails the fetch fails, so a partly
// filled record never reaches the store.
Async::Task<std::shared_ptr<UserSaveData>> SyncManager::FetchUserStatus(
    int64_t userId, std::optional<Config> config) {
    // All seven go out before the first answer is awaited.
    auto gem = Start(_apiProvider.Request(Endpoints::GetUserGemEndpoint(userId), config));
    auto unlocked = Start(_apiProvider.Request(Endpoints::GetUnlockedIslandsEndpoint(), config));
    auto current = Start(_apiProvider.Request(Endpoints::GetCurrentIslandEndpoint(), config));
    auto seen = Start(RequestIdList(Endpoints::GetSeenIslandsEndpoint(), config));
    auto completed = Start(RequestIdList(Endpoints::GetCompletedIslandsEndpoint(), config));
    auto chest = Start(_apiProvider.Request(Endpoints::GetChestStatusEndpoint(), config));
    auto charity = Start(_apiProvider.Request(Endpoints::GetUserCharityEndpoint(userId), config));

    // Awaiting one after another costs about as long as the slowest request, since all are already
    // under way.
    Endpoints::GetUserGemEndpointResponseBody gemBody = co_await gem;
    std::vector<Endpoints::GetUnlockedIslandsEndpointResponseBody> unlockedBody = co_await unlocked;
    Models::Island currentBody = co_await current;
    std::vector<int> seenBody = co_await seen;
    std::vector<int> completedBody = co_await completed;
    Endpoints::GetChestStatusEndpointResponseBody chestBody = co_await chest;
    Endpoints::GetUserCharityEndpointResponseBody charityBody = co_await charity;

    // The record is keyed by the user id it was requested for.
    auto record = std::make_shared<UserSaveData>(userId);
    record->gemAmount = gemBody.gem;
    record->charityEnergyAmount = charityBody.charity_energy;
    std::unordered_set<int> unlockedGids;
    for (const auto& island : unlockedBody) {
        // A repeated gid would make every later load of the record fail.
        if (!unlockedGids.insert(island.gid).second) {
            Engine::Log::Warning(kPrefix + std::string("the unlocked islands repeat island ") +
                                 std::to_string(island.gid) + "; kept its first entry");
            continue;
        }
        // The two lists run in parallel: the time at an index belongs to the id at the same index.
        // A skipped island must be left out of both, so gids 1, 2, 1 give ids 1, 2 and the times
        // of the first two entries.
        record->unlockedIslandIds.push_back(island.gid);
        record->unlockedIslandCreatedTime.push_back(TimeStampUtil::ToUnixtime(island.created_at));
    }
    // Records refer to islands by gid; the server's own island id is not stored here.
    record->currentIslandId = currentBody.gid;
    record->seenIslandIds = std::move(seenBody);
    record->completedIslandIds = std::move(completedBody);
    record->nextChestWithKeyAt = TimeStampUtil::ToUnixtime(chestBody.next_chest_with_key_at);
    record->keysLeft = chestBody.keys_left;
    record->energy = chestBody.water_energy;
    // Taken from TimeStampUtil once all answers are in, not from a server answer.
    record->lastSyncAt = TimeStampUtil::NowInSeconds();
    record->islandGidsWithBuildingPartsLeft =
        std::move(chestBody.island_gids_with_building_parts_left);
    record->islandGidsWithDiariesLeft = std::move(chestBody.island_gids_with_diaries_left);
    co_return record;
}

// Fetches, stores and then waits out a settle time. On failure it either passes the error on or
// loads the local record, depending on isRethrow.
Async::Task<> SyncManager::SyncUserStatusAsync(int64_t userId, bool isRethrow,
                                               std::optional<Config> config) {
    std::exception_ptr error;
    try {
        std::shared_ptr<UserSaveData> record = co_await FetchUserStatus(userId, config);
        co_await MainThread::Switch();
        co_await MainThread::WhenEnded(
            Required(_lazyUserManager, "UserManager").Update(std::move(record)));
        // The sync ends only after this delay, so whatever awaits it, such as the island step of
        // SyncAllAsync, starts later. A failed sync skips the delay.
        co_await Start(Rx::Timer(kUserStatusSettleSeconds, Rx::Scheduler::RealTime()));
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;
    // Leaves before the log line and the local load: a caller that asked for the error has to
    // handle both itself.
    if (isRethrow) std::rethrow_exception(error);
    Engine::Log::Exception(error, kPrefix + std::string("user sync failed"));
    co_await MainThread::Switch();
    co_await MainThread::WhenEnded(Required(_lazyUserManager, "UserManager").Init());
}

// ---- islands

Async::Task<> SyncManager::SyncAllIslandStatusAsync() {
    std::exception_ptr error;
    try {
        UserManager::Record user = Required(_lazyUserManager, "UserManager").UserStatus().Value();
        std::vector<Rx::Observable<Rx::Unit>> syncs;
        // Without a user record the list stays empty and the wait below completes at once, with no
        // request sent.
        if (user) {
            for (int islandId : user->unlockedIslandIds)
                syncs.push_back(SyncIslandStatus(islandId));
        }
        // One failed island fails the whole wait, and the fallback then reloads the island store
        // and not just that island.
        co_await WhenAllEnded(std::move(syncs));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        Engine::Log::Exception(error, kPrefix + std::string("island sync failed"));
        co_await MainThread::Switch();
        co_await MainThread::WhenEnded(
            Required(_lazyIslandManager, "IslandManager").InitIslandStatus());
    }
}

// Joins five answers about one island into a new record. The requests all start before the first
// await, as in FetchUserStatus, and one failure fails the fetch.
Async::Task<std::shared_ptr<IslandSaveData>> SyncManager::FetchIslandStatus(int islandId) {
    auto status = Start(_apiProvider.Request(Endpoints::GetIslandStatusEndpoint(islandId)));
    auto buildings = Start(_apiProvider.Request(Endpoints::GetBuildingStatesEndpoint(islandId)));
    auto viewed = Start(_apiProvider.Request(Endpoints::GetViewedInhabitantsEndpoint(islandId)));
    auto seenPages =
        Start(_apiProvider.Request(Endpoints::GetSeenIslandDiaryPagesEndpoint(islandId)));
    auto storyLines = Start(_apiProvider.Request(Endpoints::GetStoryLineEndPoint(islandId)));

    Endpoints::GetIslandStatusEndpointResponseBody statusBody = co_await status;
    std::vector<Models::Building> buildingsBody = co_await buildings;
    std::vector<int> viewedBody = co_await viewed;
    std::vector<int> seenPagesBody = co_await seenPages;
    std::vector<Models::StoryLine> storyLinesBody = co_await storyLines;

    auto record = std::make_shared<IslandSaveData>(islandId);

    // Building states, and the levels each building has states for.
    std::unordered_map<int, std::vector<int>> levelsByBuilding;
    for (const Models::Building& building : buildingsBody) {
        for (const Models::BuildingState& state : building.building_states) {
            SaveSystem::BuildingState saved;
            saved.gid = state.id;
            // The gid comes from the enclosing building, while buildingId below comes from the
            // state. Later lookups go by the gid.
            saved.buildingGid = building.gid;
            saved.buildingId = state.building_id;
            saved.level = state.level;
            saved.requiredGemAmount = state.required_gem_amount;
            saved.requiredBuildingPartsAmount = state.required_building_parts_amount;
            saved.requiredStoryLineId = state.required_story_line_id;
            record->UpdateBuildingState(saved);
            // Collected here because the level answers further down carry only the current level,
            // not the highest one.
            levelsByBuilding[building.gid].push_back(state.level);
        }
    }
    for (const Models::BuildingLevel& level : statusBody.upgraded_building_levels) {
        // Works on a local copy, which has to be written back with UpdateBuildingProgress or the
        // changes are lost.
        SaveSystem::BuildingProgress progress = record->GetBuildingProgress(level.gid);
        progress.level = level.building_level;
        if (auto states = levelsByBuilding.find(level.gid); states != levelsByBuilding.end()) {
            // A list exists only once a level was pushed into it, so front always has an element.
            // Levels 1, 3, 2 give a maxLevel of 3; a building without states keeps the value it
            // had.
            int maxLevel = states->second.front();
            for (int stateLevel : states->second)
                maxLevel = std::max(maxLevel, stateLevel);
            progress.maxLevel = maxLevel;
        }
        record->UpdateBuildingProgress(progress);
    }
    for (const Models::BuildingPart& parts : statusBody.building_parts_available) {
        // Reads back what the loop above stored, so both answers end up in one progress. If
        // building 7 was given level 2 there and has 3 parts here, it keeps level 2 and gains the
        // 3 parts.
        SaveSystem::BuildingProgress progress = record->GetBuildingProgress(parts.gid);
        progress.availablePartsAmount = parts.building_parts_available;
        record->UpdateBuildingProgress(progress);
    }

    record->visibleCharacterGids = statusBody.visible_inhabitant_gids;
    record->viewedCharacterGids = std::move(viewedBody);

    // A repeated story line id takes the later gid.
    std::unordered_map<int, int> storyGidById;
    // Progress answers name a story line by id, but the record also needs its gid, hence this map.
    // With id 12 and gid 3, progress for id 12 is saved under storyGid 3.
    for (const Models::StoryLine& storyLine : storyLinesBody)
        storyGidById[storyLine.id] = storyLine.gid;
    for (const Models::StoryLineProgress& answered : statusBody.story_line_progresses) {
        auto storyGid = storyGidById.find(answered.story_line_id);
        // Progress for a story line that the story line answer does not list is left out without a
        // log entry.
        if (storyGid == storyGidById.end()) continue;
        SaveSystem::StoryLineProgress progress;
        progress.storyGid = storyGid->second;
        progress.storyLineId = answered.story_line_id;
        // The payload is JSON text within the answer: the string [0,2] becomes the choices 0 and
        // 2. Text that does not parse throws and fails the fetch of the whole island.
        progress.playerChoices = Json::FromJson<std::vector<int>>(answered.payload);
        record->UpdateStoryLineProgress(progress);
    }

    for (const Models::UnlockedInhabitantInfo& answered : statusBody.unlocked_inhabitant_infos) {
        SaveSystem::UnlockedInhabitantInfo info(answered.gid, answered.unlocked_at,
                                                answered.visible_since);
        record->unlockedInhabitantInfos.push_back(info);
        // Sent while the record is still being built, so the event goes out before the island
        // store is given this record. It carries the same info that was just added to the record.
        Required(_lazyEventStore, "EventStore")
            .Publish(Events::Event{
                Events::EventNames::ScheduleInhabitantAppear, Events::EventValue(info), {}});
    }

    std::unordered_set<int> diaryGids;
    for (const Models::Diary& answered : statusBody.diaries) {
        // A repeated diary gid would make every later load of the record fail.
        if (!diaryGids.insert(answered.gid).second) {
            Engine::Log::Warning(kPrefix + std::string("island ") + std::to_string(islandId) +
                                 " repeats diary " + std::to_string(answered.gid) +
                                 "; kept its first entry");
            continue;
        }
        SaveSystem::Diary diary;
        diary.gid = answered.gid;
        diary.inhabitantGid = answered.inhabitant_gid;
        diary.diaryPagesCount = answered.diary_pages_count;
        diary.unlockedDiaryPagesCount = answered.unlocked_diary_pages_count;
        // Of each page only the gid is kept.
        for (const Models::DiaryPage& page : answered.unlocked_diary_pages)
            diary.unlockedDiaryPages.push_back(SaveSystem::DiaryPage{page.gid});
        record->diaries.push_back(std::move(diary));
    }

    record->seenDiaryPagesGids = std::move(seenPagesBody);
    co_return record;
}

// Has no fallback of its own. An error goes to the caller: SyncAllIslandStatusAsync answers it
// with a local load, while a direct caller of SyncIslandStatus receives it.
Async::Task<> SyncManager::SyncIslandStatusAsync(int islandId) {
    std::shared_ptr<IslandSaveData> record = co_await FetchIslandStatus(islandId);
    co_await MainThread::Switch();
    co_await MainThread::WhenEnded(
        Required(_lazyIslandManager, "IslandManager").Update(std::move(record)));
}

// ---- prices

Async::Task<> SyncManager::SyncGemProductsAsync(std::optional<Config> config, bool isRethrow) {
    std::exception_ptr error;
    try {
        // Both requests use the same settings; without a config they are the default ones.
        const Config used = config.value_or(Config::defaultValue);
        auto islands = Start(_apiProvider.Request(Endpoints::GetIslandsEndpoint(), used));
        auto products =
            Start(_apiProvider.Request(Endpoints::GetGemProductIslandsEndpoint(), used));
        std::vector<Models::Island> islandsBody = co_await islands;
        Endpoints::GetGemProductIslandsEndpointResponseBody productsBody = co_await products;

        // Products point at an island by its id, while the record wants the gid. With island id
        // 103 and gid 3, product 30 for 103 is saved as gid 3, product 30 and its price.
        std::unordered_map<int, int> gidById;
        for (const Models::Island& island : islandsBody) {
            // emplace does not overwrite, so a false result means the id came twice and its gid
            // would be ambiguous. The throw ends in the handler below, like a failed request.
            if (!gidById.emplace(island.id, island.gid).second)
                throw std::invalid_argument("the islands answer repeats island id " +
                                            std::to_string(island.id));
        }
        auto record = std::make_shared<SaveSystem::GemProductSaveData>();
        for (const Models::Product& product : productsBody.products) {
            auto gid = gidById.find(product.productable_id);
            // A product for something not in the islands answer is left out.
            if (gid == gidById.end()) continue;
            record->islandProducts.emplace_back(gid->second, product.id, product.price);
        }
        co_await MainThread::Switch();
        co_await MainThread::WhenEnded(
            Required(_lazyGemProductManager, "GemProductManager").Update(std::move(record)));
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;
    // As in the user sync, a rethrown error is not logged here and the local prices are not
    // loaded.
    if (isRethrow) std::rethrow_exception(error);
    Engine::Log::Exception(error, kPrefix + std::string("gem product sync failed"));
    co_await MainThread::Switch();
    co_await MainThread::WhenEnded(Required(_lazyGemProductManager, "GemProductManager").Init());
}

// ---- clearing

Async::Task<> SyncManager::ClearAllSyncedDataAsync() {
    std::exception_ptr error;
    try {
        co_await MainThread::Switch();
        std::vector<Rx::Observable<Rx::Unit>> clears;
        clears.push_back(Required(_lazyUserManager, "UserManager").Clear());
        clears.push_back(Required(_lazyIslandManager, "IslandManager").Clear());
        clears.push_back(Required(_lazyGemProductManager, "GemProductManager").Clear());
        co_await WhenAllEnded(std::move(clears));
    } catch (...) {
        error = std::current_exception();
    }
    // The error stops here: a caller sees a normal end even when a store failed to clear, and only
    // the log tells the difference.
    if (error) Engine::Log::Exception(error, "Clear Data Error");
}

// ---- the host's own data

Async::Task<bool> SyncManager::SyncNativeDataAsync(bool isForeground, bool isRethrowException,
                                                   float timeout, int retryCount) {
    std::exception_ptr error;
    bool success = false;
    try {
        Utility::AsyncRequest request(std::string(Utility::AsyncRequestType::DATA_SYNC),
                                      SyncNativeDataRequest{isForeground});
        // Timeout stands before Retry, so a timeout counts as a failed attempt that may be
        // repeated, and each attempt has the full time to itself.
        Rx::Observable<std::string> answers =
            Required(_lazyAsyncRequestManager, "AsyncRequestManager")
                .SendRequest(std::move(request))
                .Timeout(timeout)
                .Retry(retryCount);
        // One answer is enough, so First ends the stream there.
        std::string answer = co_await Start(answers.First());
        // The host can answer and still report no success. That gives false with no error and no
        // log entry.
        success = Json::FromJson<SyncNativeDataPayload>(answer).success;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return success;
    // Logged before the rethrow, unlike in the user and price syncs, so this failure is in the log
    // either way. Without a rethrow the caller gets false, just as when the host reports no
    // success.
    Engine::Log::Exception(error, kPrefix + std::string("native data sync failed"));
    if (isRethrowException) std::rethrow_exception(error);
    co_return false;
}

}  // namespace Mirelo
