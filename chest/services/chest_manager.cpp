/*
 * Opens chests through the API and turns the answers into reward items. A new opening completes
 * the previous result of its kind and drops that request, so a late answer cannot reach the new
 * listener. An island chest waits for the answer, the island record and the atlas before
 * BuildRewards runs; a gem chest needs only its answer. The atlas is kept after BuildRewards until
 * ReleaseRewardData gives it back. Both kinds log an open event first, then reward events under
 * the same chest id.
 */
#include "chest/services/chest_manager.h"

#include <bit>
#include <random>
#include <tuple>
#include <utility>

#include "chest/services/building_reward_item_data.h"
#include "chest/services/diary_reward_item_data.h"
#include "core/island/island_manager.h"
#include "core/island/zt_atlas.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::ChestScene {

namespace {

using Utility::APIProvider;
using Utility::Endpoints::OpenChestEndpoint;
using Utility::Endpoints::OpenGemChestEndpoint;

// Without an atlas the reward simply has no icon.
std::shared_ptr<Gfx::Sprite> SpriteOf(const std::shared_ptr<ZtAtlas>& atlas,
                                      const std::string& name) {
    return atlas ? atlas->GetSprite(name) : nullptr;
}

// XORs the upper and lower halves, so 0x100000002 gives 1 ^ 2 = 3. The cast to unsigned comes
// first so that the shift fills with zeros for negative values too.
uint32_t Fold(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

// Order matters: (1, 2) gives (32 + 1) ^ 2 = 35, while (2, 1) gives (64 + 2) ^ 1 = 67. Overflow
// wraps, as the type is unsigned.
uint32_t Combine(uint32_t a, uint32_t b) {
    return (std::rotl(a, 5) + a) ^ b;
}

}  // namespace

ChestManager::ChestManager(DIContainer& container)
    : _lazyUserManager(container),
      _lazyIslandManager(container),
      _lazyAPIProvider(container),
      _lazySyncManager(container),
      _lazyEventStore(container) {}

// The answer callbacks capture this, so the requests are dropped before the members they use are
// destroyed.
ChestManager::~ChestManager() {
    _openChestDisposable.Dispose();
    _openGemChestDisposable.Dispose();
    _markIslandAsCurrentDisposable.Dispose();
}

// ---- chest id

int32_t ChestManager::ChestId(uint32_t seed, int64_t userId, int64_t nowInSeconds) {
    // Equal inputs give equal ids. Seed 1, user 2 and second 3 give 35 after the first step, then
    // (1120 + 35) ^ 3 = 1152. The result may be negative after the cast.
    return static_cast<int32_t>(Combine(Combine(seed, Fold(userId)), Fold(nowInSeconds)));
}

uint32_t ChestManager::ProcessSeed() {
    // Drawn once, on first use, and kept for the life of the process.
    static const uint32_t seed = std::random_device{}();
    return seed;
}

int32_t ChestManager::NextChestId() {
    return ChestId(ProcessSeed(), _lazyUserManager->UserId(),
                   Utility::TimeStampUtil::NowInSeconds());
}

// ---- analytics

void ChestManager::LogChestOpenEvent(int uuid, int islandId) {
    Events::AnalyticsEventExtension::Log(
        "chest_open", {{"island_id", islandId}, {"chest_id", uuid}}, _lazyEventStore.Value());
}

void ChestManager::LogRewardGetEvent(int uuid, const std::string& rewardName, int amount) {
    Events::AnalyticsEventExtension::Log(
        "reward_get",
        {{"reward_name", rewardName}, {"source", "chest"}, {"amount", amount}, {"chest_id", uuid}},
        _lazyEventStore.Value());
}

// ---- island chest

Rx::Observable<RewardItems> ChestManager::OpenChest(int islandId) {
    // Listeners of an opening still running get a completion without rewards, not an error.
    if (_islandChestResult) _islandChestResult->OnCompleted();
    auto result = std::make_shared<IslandResult>();
    _islandChestResult = result;
    // The previous opening's answer, if it is still coming, has nobody to go to.
    _openChestDisposable.Set(Rx::Disposable());

    const APIProvider::Config markConfig{MARK_ISLAND_AS_CURRENT_TIMEOUT,
                                         APIProvider::Config::defaultValue.retry};
    // Runs beside the opening: nothing waits for it, and the empty error handler keeps its failure
    // from affecting the chest.
    _markIslandAsCurrentDisposable.Set(
        _lazyUserManager->MarkIslandAsCurrent(islandId, markConfig)
            .Subscribe([](Rx::Unit) {}, [](const Rx::Error&) {}, [] {}));

    IslandManager& islands = *_lazyIslandManager;
    // Zip pairs one value from each source, so the slowest decides when the rewards are built, and
    // an error from any of the three fails the opening.
    auto answers =
        _lazyAPIProvider->Request(OpenChestEndpoint(islandId))
            .Zip(islands.GetIslandStatusById(islandId),
                 [](const OpenChestAnswer& answer,
                    const std::shared_ptr<SaveSystem::IslandSaveData>& record) {
                     return std::make_pair(answer, record);
                 })
            .Zip(islands.LoadIslandZtAtlas(islandId),
                 [](const std::pair<OpenChestAnswer, std::shared_ptr<SaveSystem::IslandSaveData>>&
                        first,
                    const std::shared_ptr<ZtAtlas>& atlas) {
                     return std::make_tuple(first.first, first.second, atlas);
                 })
            .First()
            .ObserveOnMainThread();

    using Answers = std::tuple<OpenChestAnswer, std::shared_ptr<SaveSystem::IslandSaveData>,
                               std::shared_ptr<ZtAtlas>>;
    // The callbacks hold their own result, so they cannot answer into the subject of a later
    // opening.
    _openChestDisposable.Set(answers.Subscribe(
        [this, islandId, result](const Answers& all) {
            RewardItems rewards;
            try {
                // A null record is replaced by a blank one for this island, so the rewards can
                // still be built.
                const auto& record = std::get<1>(all);
                rewards = BuildRewards(islandId, std::get<0>(all),
                                       record ? *record : SaveSystem::IslandSaveData(islandId),
                                       std::get<2>(all));
            } catch (...) {
                result->OnError(std::current_exception());
                return;
            }
            // Outside the try block, so an exception thrown by a listener is not reported back as
            // a failed build.
            result->OnNext(rewards);
            result->OnCompleted();
        },
        [result](const Rx::Error& error) { result->OnError(error); }));
    return result->AsObservable();
}

RewardItems ChestManager::BuildRewards(int islandId, const OpenChestAnswer& answer,
                                       const SaveSystem::IslandSaveData& record,
                                       std::shared_ptr<ZtAtlas> atlas) {
    _atlas = std::move(atlas);
    // Remembered so that ReleaseRewardData knows which island's catalog to release.
    _atlasIslandId = islandId;
    const int32_t chestId = NextChestId();
    LogChestOpenEvent(chestId, islandId);

    RewardItems rewards;
    for (const auto& part : answer.building_parts) {
        const int gid = part.building_gid;
        // The record gives the counts held before this chest. At level 2 with 5 parts, the old
        // count is 5 and the maximum comes from the state of level 3. A building counts as new
        // only at level 0 with no parts.
        const SaveSystem::BuildingProgress progress = record.GetBuildingProgress(gid);
        const SaveSystem::BuildingState state = record.GetBuildingState(gid, progress.level + 1);
        const bool isNew = progress.availablePartsAmount == 0 && progress.level == 0;
        rewards.push_back(std::make_shared<BuildingRewardItemData>(
            gid, progress.availablePartsAmount, state.requiredBuildingPartsAmount, isNew,
            part.amount, SpriteOf(_atlas, "building_icon_" + std::to_string(gid))));
        LogRewardGetEvent(chestId, "parts_" + std::to_string(gid), part.amount);
    }
    for (const auto& page : answer.diary_pages) {
        // A page names only its diary; the inhabitant, and through it the icon, comes from the
        // record.
        const SaveSystem::Diary& diary = record.GetDiary(page.diary_gid);
        rewards.push_back(std::make_shared<DiaryRewardItemData>(
            diary.gid, page.gid, diary.inhabitantGid,
            SpriteOf(_atlas, "characters_icon_" + std::to_string(diary.inhabitantGid))));
        LogRewardGetEvent(chestId, "diary_" + std::to_string(page.gid), 1);
    }
    // Zero gems add no item, so an answer without parts, pages or gems gives an empty list.
    if (answer.gem_amount > 0) {
        rewards.push_back(std::make_shared<GemRewardItemData>(answer.gem_amount));
        LogRewardGetEvent(chestId, "gem", answer.gem_amount);
    }
    return rewards;
}

// ---- gem chest

Rx::Observable<std::optional<GemRewardItemData>> ChestManager::OpenGemChest() {
    // Same replacement as in OpenChest, with its own subject and request, so the two kinds of
    // chest do not cancel each other.
    if (_gemChestResult) _gemChestResult->OnCompleted();
    auto result = std::make_shared<GemResult>();
    _gemChestResult = result;
    _openGemChestDisposable.Set(Rx::Disposable());

    _openGemChestDisposable.Set(
        _lazyAPIProvider->Request(OpenGemChestEndpoint())
            .First()
            .ObserveOnMainThread()
            .Subscribe(
                [this, result](const OpenGemChestEndpoint::ResponseBody& answer) {
                    int32_t chestId = 0;
                    // The id and the open event come before the result, and a failure in either
                    // becomes the result's error.
                    try {
                        chestId = NextChestId();
                        // A gem chest is not opened for an island, so 0 is logged as the island
                        // id.
                        LogChestOpenEvent(chestId, 0);
                    } catch (...) {
                        result->OnError(std::current_exception());
                        return;
                    }
                    result->OnNext(GemRewardItemData(answer.gem_amount));
                    result->OnCompleted();
                    // Logged once the listener has its reward, under the id of the open event
                    // above.
                    LogRewardGetEvent(chestId, "gem", answer.gem_amount);
                },
                [result](const Rx::Error& error) { result->OnError(error); }));
    return result->AsObservable();
}

// ---- release

void ChestManager::ReleaseRewardData() {
    // Makes a second call, or a call before any chest was opened, do nothing, so one catalog
    // handle is not released twice.
    if (!_atlasIslandId) return;
    _lazyIslandManager->RelaseCatalogHandle(*_atlasIslandId);
    _atlasIslandId.reset();
    _atlas.reset();
}

}  // namespace Mirelo::ChestScene
